/*
 * Sends each mouse button's press and release to a control through a table with one slot per
 * button number. A press looks for the control under the pointer and fills the slot; the release
 * empties the slot and goes to the control found there, without another search. Forget clears a
 * control's pointer out of the slots, which own nothing.
 */
#include "toolkit/forms/MouseRouting.h"

#include <algorithm>
#include <utility>

#include "toolkit/forms/Control.h"
#include "toolkit/forms/FormWindow.h"

namespace pellamo::toolkit {

Control* MouseRouting::TopmostAt(const std::vector<Control*>& controls, int x, int y) {
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if ((*it)->Visible() && (*it)->Contains(x, y)) {
            return *it;
        }
    }
    return nullptr;
}

void MouseRouting::Press(const std::vector<Control*>& controls, const FormWindow& window,
                         const SDL_MouseButtonEvent& press) {
    // SDL numbers buttons from 1, so buttons 1 to 7 have a slot; higher ones are dropped here and
    // in Release alike.
    if (press.button >= capture_.size()) {
        return;
    }
    const SDL_Point at = window.ToDesign(press.x, press.y);
    Control* target = TopmostAt(controls, at.x, at.y);
    // Stored even when null, so a press on empty ground replaces whatever the slot still held.
    capture_[press.button] = target;
    if (target != nullptr && target->OnMouseDown) {
        target->OnMouseDown(press.button, at.x - target->Left, at.y - target->Top);
    }
}

void MouseRouting::Release(const FormWindow& window, const SDL_MouseButtonEvent& release) {
    if (release.button >= capture_.size()) {
        return;
    }
    Control* target = std::exchange(capture_[release.button], nullptr);
    if (target != nullptr && target->OnMouseUp) {
        // The position may lie outside the control: with Left at 40 and the pointer at design x
        // 30, the handler gets -10.
        const SDL_Point at = window.ToDesign(release.x, release.y);
        target->OnMouseUp(release.button, at.x - target->Left, at.y - target->Top);
    }
}

void MouseRouting::Forget(const Control& control) {
    std::replace(capture_.begin(), capture_.end(), const_cast<Control*>(&control), static_cast<Control*>(nullptr));
}

}  // namespace pellamo::toolkit
