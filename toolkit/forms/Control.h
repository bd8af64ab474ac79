// A rectangle on a form that can be drawn and clicked. Forms draw their
// controls in the order they were added, so later controls lie on top.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <SDL.h>

#include "toolkit/access/AccessibleTree.h"

namespace pellamo::toolkit {

class Form;

class Control {
public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    int Left = 0, Top = 0, Width = 0, Height = 0;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    // x and y are relative to the control's top-left corner.
    std::function<void(int button, int x, int y)> OnMouseDown, OnMouseUp;

    // The point is in form coordinates.
    bool Contains(int x, int y) const;
    // The form this control was added to, or null.
    Form* Owner() const { return form_; }

    // How a screen reader sees the control: labels and buttons by their text;
    // any control may be given a role and a name (a picture that works as a
    // button). A control with neither is left out, as decoration.
    void SetAccessible(access::Role role, std::string_view name);
    // Read after the name and role, e.g. the message an OK button answers.
    void SetAccessibleDescription(std::string_view text) { accessibleDescription_.assign(text); }
    const std::string& AccessibleDescription() const { return accessibleDescription_; }
    // Its role and name, or nothing; states and extents are the form's to add.
    virtual std::optional<access::NodeView> Accessible() const;
    // A screen reader's "click": a left press and release, as the mouse
    // makes; false where the control takes no clicks.
    virtual bool Click();
    access::NodeId AccessibleId() const { return accessibleId_; }

    // For Form::Add and Form::Remove, which keep the form's list of controls
    // and the control's owner in step: the control is on `form` from now on
    // and builds what it needs of it (Attached); if that throws, it is on no
    // form again. LeaveForm puts it on none.
    void JoinForm(Form& form);
    void LeaveForm() { form_ = nullptr; }
    // For the form, as it draws its frame.
    void Draw(SDL_Renderer* renderer) const { Paint(renderer); }

protected:
    // Ask the owning form to draw again after this control changed.
    void Invalidate();

    virtual void Paint(SDL_Renderer* renderer) const = 0;
    // Called once the control is on a form, so it can build what needs the
    // form's renderer (textures, the shared label font).
    virtual void Attached() {}

private:
    Form* form_ = nullptr;
    bool visible_ = true;
    const access::NodeId accessibleId_ = access::NewNodeId();
    std::optional<access::NodeView> accessible_;
    std::string accessibleDescription_;
};

}  // namespace pellamo::toolkit
