// How a screen reader reads one form: the window as a frame (an alert for a
// dialog) named by its caption or by what the program last announced, with
// a description, the control that has the focus, and each control with a
// role, all as views (access::NodeView) with their states and extents.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "toolkit/access/AccessibleTree.h"

namespace pellamo::toolkit {

class Control;
class Form;

class FormAccessibility {
public:
    explicit FormAccessibility(const Form& form) : form_(form) {}
    FormAccessibility(const FormAccessibility&) = delete;
    FormAccessibility& operator=(const FormAccessibility&) = delete;

    access::NodeId Id() const { return id_; }

    // The window's name becomes `text`, and is spoken even when it is the
    // name already. Empty gives the caption back.
    void Announce(std::string_view text);
    void SetDescription(std::string_view text);
    const std::string& Description() const { return description_; }
    std::string Name() const;

    // The control a screen reader treats as having the keyboard focus.
    void SetFocus(const Control& control);
    const Control* Focus() const { return focus_; }
    // A control leaving the form.
    void Forget(const Control& control);

    access::NodeView View() const;
    std::optional<access::NodeView> View(const Control& control) const;

    // What changed, told to a listening screen reader.
    void NameChanged(access::NodeId node);
    void ShowingChanged(const Control& control);
    // The desktop gave the window the keyboard, or took it away.
    void KeyboardChanged(bool gained);
    void WindowShown();
    // Reports the window's new name, if it changed since it was last
    // reported, and its new description with it or while it is inactive.
    void ReportNameChange();

private:
    access::AccessibleEvents* Listener() const;

    const Form& form_;
    const access::NodeId id_ = access::NewNodeId();
    std::string announced_, description_;
    const Control* focus_ = nullptr;
    bool nameChangePending_ = false;
    bool descriptionChangePending_ = false;
    std::string reportedName_;
    // Whether the desktop last gave this window the keyboard: some SDL versions
    // say so twice, and a screen reader told twice reads the window twice.
    bool keyboardGained_ = false;
};

}  // namespace pellamo::toolkit
