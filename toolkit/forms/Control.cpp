/*
 * Ties a control to its form and gives the default behaviour subclasses override. JoinForm sets
 * the owner before calling Attached, which reads it; a control destroyed while on a form removes
 * itself from it.
 */
#include "toolkit/forms/Control.h"

#include "toolkit/forms/Form.h"

namespace pellamo::toolkit {

Control::~Control() {
    if (form_ != nullptr) {
        form_->Remove(*this);
    }
}

void Control::JoinForm(Form& form) {
    form_ = &form;
    try {
        Attached();
    } catch (...) {
        // Otherwise the destructor would ask the form to remove a control that never finished
        // joining.
        form_ = nullptr;
        throw;
    }
}

void Control::SetVisible(bool visible) {
    if (visible_ == visible) {
        return;
    }
    visible_ = visible;
    Invalidate();
}

void Control::SetAccessible(access::Role role, std::string_view name) {
    accessible_.emplace();
    accessible_->role = role;
    accessible_->name.assign(name);
    if (role == access::Role::PushButton) accessible_->action = "click";
}

std::optional<access::NodeView> Control::Accessible() const {
    std::optional<access::NodeView> view = accessible_;
    if (view) view->description = accessibleDescription_;
    return view;
}

bool Control::Click() {
    if (!OnMouseDown && !OnMouseUp) return false;
    // The point 0, 0 is the control's own top-left corner, so handlers that test bounds accept it.
    if (OnMouseDown) OnMouseDown(SDL_BUTTON_LEFT, 0, 0);
    if (OnMouseUp) OnMouseUp(SDL_BUTTON_LEFT, 0, 0);
    return true;
}

bool Control::Contains(int x, int y) const { return x >= Left && x < Left + Width && y >= Top && y < Top + Height; }

void Control::Invalidate() {
    if (form_ != nullptr) {
        form_->Invalidate();
    }
}

}  // namespace pellamo::toolkit
