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
    // name `told` last (a screen reader keeps quiet about a name set to what
    // it was). Empty gives the caption back.
    void Announce(std::string_view text, const std::string& told);
    void SetDescription(std::string_view text) { description_.assign(text); }
    std::string Name() const;

    // The control a screen reader treats as having the keyboard focus.
    void SetFocus(const Control& control) { focus_ = &control; }
    const Control* Focus() const { return focus_; }
    // A control leaving the form.
    void Forget(const Control& control);
    // Whether the desktop last gave this window the keyboard (its window
    // events): the window is then active, and its focus control focused.
    // False where it changed nothing: some SDL versions say so twice.
    bool SetKeyboard(bool gained);

    // The window, and a control with a role, as they are now.
    access::NodeView View() const;
    std::optional<access::NodeView> View(const Control& control) const;

private:
    const Form& form_;
    const access::NodeId id_ = access::NewNodeId();
    std::string announced_, description_;
    const Control* focus_ = nullptr;
    bool keyboard_ = false;
};

}  // namespace pellamo::toolkit
