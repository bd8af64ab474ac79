/*
 * Builds what a screen reader is told about a form and its controls, afresh from live state on
 * each call. Announcing, focus and keyboard changes only store state here; the two View methods
 * combine it with what the form, the control and SDL report. Nothing is sent from here, so the
 * caller reports changes afterwards.
 */
#include "toolkit/forms/FormAccessibility.h"

#include <utility>

#include "toolkit/forms/Control.h"
#include "toolkit/forms/Form.h"

namespace pellamo::toolkit {

void FormAccessibility::Announce(std::string_view text, const std::string& told) {
    // Repeating "Go" alternates: after "Go" was told the name is "Go ", after "Go " it is plain
    // "Go" again, so spaces never pile up.
    std::string name(text);
    // A trailing space, which no synthesizer says, makes the same words a change.
    if (!name.empty() && name == told) name += ' ';
    announced_ = std::move(name);
}

std::string FormAccessibility::Name() const { return announced_.empty() ? form_.Caption() : announced_; }

void FormAccessibility::Forget(const Control& control) {
    // The pointer is not owned and must not outlive its control.
    if (focus_ == &control) focus_ = nullptr;
}

bool FormAccessibility::SetKeyboard(bool gained) { return std::exchange(keyboard_, gained) != gained; }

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
    if (keyboard_) view.states.Add(access::State::Active);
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
    // The chosen control is remembered while the window lacks the keyboard, but reported focused
    // only when it has it.
    if (focus_ == &control && keyboard_) view->states.Add(access::State::Focused);
    // On the screen: the window's place plus the control's, in the window's pixels.
    const int scale = form_.PointerScale();
    SDL_GetWindowPosition(form_.Window(), &view->extents.x, &view->extents.y);
    // With the window at x 100, Left 10 and a pointer scale of 2, this gives 120.
    view->extents.x += control.Left * scale;
    view->extents.y += control.Top * scale;
    view->extents.width = control.Width * scale;
    view->extents.height = control.Height * scale;
    return view;
}

}  // namespace pellamo::toolkit
