// How a form hands mouse, keyboard, gamepad and window events to its controls.
#include <utility>

#include "window/toolkit/Form.h"
#include "window/toolkit/GameControllers.h"
#include "window/toolkit/Keys.h"

namespace pellamo::toolkit {

void Form::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Every press counts, including the second press of a double click.
            MouseDown(event.button);
            break;
        case SDL_MOUSEBUTTONUP:
            MouseUp(event.button);
            break;
        case SDL_KEYDOWN:
            if (const int key = VirtualKeyFromSdl(event.key.keysym.sym); key != 0 && OnKeyDown) {
                OnKeyDown(key);
            }
            break;
        case SDL_WINDOWEVENT:
            // A Wayland compositor drops what a window shows before it has placed
            // it, and the move that places it is the last of these to arrive.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                event.window.event == SDL_WINDOWEVENT_MOVED) {
                Invalidate();
            }
            break;
        default:
            if (controllers_ && IsControllerEvent(event.type)) {
                if (const int key = controllers_->VirtualKeyFrom(event); key != 0 && OnKeyDown) {
                    OnKeyDown(key);
                }
            }
            break;
    }
}

void Form::OpenGameControllers() {
    if (controllers_) {
        return;
    }
    controllers_ = std::make_unique<GameControllers>(*this);
}

Control* Form::TopmostAt(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        if ((*it)->Visible() && (*it)->Contains(x, y)) {
            return *it;
        }
    }
    return nullptr;
}

// Rounds towards minus infinity, so that a release left of or above the
// window (the pointer is held while a button is down) stays outside.
SDL_Point Form::ToDesign(int x, int y) const {
    const auto floorDiv = [](int value, int divisor) {
        return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
    };
    return {floorDiv(x, pointerScale_), floorDiv(y, pointerScale_)};
}

void Form::MouseDown(const SDL_MouseButtonEvent& press) {
    if (press.button >= mouseCapture_.size()) {
        return;
    }
    const SDL_Point at = ToDesign(press.x, press.y);
    Control* target = TopmostAt(at.x, at.y);
    mouseCapture_[press.button] = target;
    if (target != nullptr && target->OnMouseDown) {
        target->OnMouseDown(press.button, at.x - target->Left, at.y - target->Top);
    }
}

void Form::MouseUp(const SDL_MouseButtonEvent& release) {
    if (release.button >= mouseCapture_.size()) {
        return;
    }
    Control* target = std::exchange(mouseCapture_[release.button], nullptr);
    if (target != nullptr && target->OnMouseUp) {
        const SDL_Point at = ToDesign(release.x, release.y);
        target->OnMouseUp(release.button, at.x - target->Left, at.y - target->Top);
    }
}

}  // namespace pellamo::toolkit
