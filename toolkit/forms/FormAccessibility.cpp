#include "toolkit/forms/FormAccessibility.h"

#include <utility>

#include "toolkit/forms/AccessibleWindows.h"
#include "toolkit/forms/Application.h"
#include "toolkit/forms/Control.h"
#include "toolkit/forms/Form.h"

namespace pellamo::toolkit {

access::AccessibleEvents* FormAccessibility::Listener() const { return form_.App().Accessibility().Listener(); }

void FormAccessibility::Announce(std::string_view text) {
    std::string name(text);
    // A screen reader keeps quiet about a name set to what it already was; a
    // trailing space, which no synthesizer says, makes it a change.
    if (!name.empty() && name == reportedName_) name += ' ';
    if (name == announced_) return;
    announced_ = std::move(name);
    NameChanged(id_);
}

void FormAccessibility::SetDescription(std::string_view text) {
    if (text == description_) return;
    description_.assign(text);
    descriptionChangePending_ = Listener() != nullptr;
}

std::string FormAccessibility::Name() const { return announced_.empty() ? form_.Caption() : announced_; }

void FormAccessibility::SetFocus(const Control& control) {
    if (focus_ == &control) return;
    const Control* previous = std::exchange(focus_, &control);
    auto* listener = Listener();
    if (listener == nullptr || !form_.HasKeyboardFocus()) return;
    if (previous != nullptr) listener->StateChanged(previous->AccessibleId(), access::State::Focused, false);
    listener->StateChanged(control.AccessibleId(), access::State::Focused, true);
}

void FormAccessibility::Forget(const Control& control) {
    if (focus_ == &control) focus_ = nullptr;
}

access::NodeView FormAccessibility::View() const {
    access::NodeView view;
    view.role = form_.Kind() == FormKind::Dialog ? access::Role::Alert : access::Role::Frame;
    view.name = Name();
    view.description = description_;
    view.states = {access::State::Enabled, access::State::Sensitive};
    if (form_.Shown()) {
        view.states.Add(access::State::Showing);
        view.states.Add(access::State::Visible);
    }
    if (form_.HasKeyboardFocus()) view.states.Add(access::State::Active);
    if (form_.Kind() == FormKind::Dialog) view.states.Add(access::State::Modal);
    SDL_GetWindowPosition(form_.Window(), &view.extents.x, &view.extents.y);
    SDL_GetWindowSize(form_.Window(), &view.extents.width, &view.extents.height);
    return view;
}

std::optional<access::NodeView> FormAccessibility::View(const Control& control) const {
    std::optional<access::NodeView> view = control.Accessible();
    if (!view) return view;
    view->states.Add(access::State::Enabled);
    view->states.Add(access::State::Sensitive);
    if (control.Visible() && form_.Shown()) {
        view->states.Add(access::State::Showing);
        view->states.Add(access::State::Visible);
    }
    if (view->role == access::Role::PushButton) view->states.Add(access::State::Focusable);
    if (focus_ == &control && form_.HasKeyboardFocus()) view->states.Add(access::State::Focused);
    // On the screen: the window's place plus the control's, in the window's pixels.
    const int scale = form_.PointerScale();
    SDL_GetWindowPosition(form_.Window(), &view->extents.x, &view->extents.y);
    view->extents.x += control.Left * scale;
    view->extents.y += control.Top * scale;
    view->extents.width = control.Width * scale;
    view->extents.height = control.Height * scale;
    return view;
}

void FormAccessibility::NameChanged(access::NodeId node) {
    auto* listener = Listener();
    if (listener == nullptr) return;
    // A handler may set the caption and the status one after the other; a
    // screen reader would start on each and be cut off by the next, so the
    // window's name is reported once the handler is done (ReportNameChange).
    if (node == id_) {
        nameChangePending_ = true;
    } else {
        listener->NameChanged(node);
    }
}

// A screen reader may speak a change of the active window's description too
// (Orca 48 does), over what the window last announced. So a new description
// is told just before the window's next name, which is spoken over it at
// once, or while the window is not active; until then a screen reader that
// asks reads it anyway.
void FormAccessibility::ReportNameChange() {
    auto* listener = Listener();
    if (listener == nullptr) {
        nameChangePending_ = descriptionChangePending_ = false;
        return;
    }
    std::string name = Name();
    // A screen reader speaks a name only when it differs from the last one.
    const bool nameChanged = std::exchange(nameChangePending_, false) && name != reportedName_;
    if (descriptionChangePending_ && (nameChanged || !keyboardGained_)) {
        descriptionChangePending_ = false;
        listener->DescriptionChanged(id_);
    }
    if (!nameChanged) return;
    reportedName_ = std::move(name);
    listener->NameChanged(id_);
}

void FormAccessibility::ShowingChanged(const Control& control) {
    auto* listener = Listener();
    if (listener == nullptr || !control.Accessible()) return;
    const bool showing = control.Visible() && form_.Shown();
    listener->StateChanged(control.AccessibleId(), access::State::Visible, control.Visible());
    listener->StateChanged(control.AccessibleId(), access::State::Showing, showing);
}

// The desktop gave this window the keyboard, or took it away: the window
// becomes the active one, and what has the focus in it is read.
void FormAccessibility::KeyboardChanged(bool gained) {
    if (std::exchange(keyboardGained_, gained) == gained) return;
    auto* listener = Listener();
    if (listener == nullptr) return;
    listener->StateChanged(id_, access::State::Active, gained);
    if (gained) {
        listener->WindowActivated(id_);
        if (focus_ != nullptr) listener->StateChanged(focus_->AccessibleId(), access::State::Focused, true);
    } else {
        listener->WindowDeactivated(id_);
        ReportNameChange();
    }
}

void FormAccessibility::WindowShown() {
    if (auto* listener = Listener()) {
        listener->WindowShown(id_);
        listener->ChildrenChanged(access::ApplicationNode);
    }
}

}  // namespace pellamo::toolkit
