// How a form hands mouse, keyboard and window events to its controls.
#include "Form.h"

#include "Keys.h"

#include <utility>

namespace pellamo::toolkit {

void Form::HandleEvent(const SDL_Event& event)
{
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
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN) {
            Invalidate();
        }
        break;
    default:
        break;
    }
}

Control* Form::TopmostAt(int x, int y) const
{
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        if ((*it)->Visible() && (*it)->Contains(x, y)) {
            return *it;
        }
    }
    return nullptr;
}

// SDL_RenderSetLogicalSize has already turned the event's window coordinates
// into logical ones, so they can be compared with the controls directly.
void Form::MouseDown(const SDL_MouseButtonEvent& press)
{
    if (press.button >= mouseCapture_.size()) {
        return;
    }
    Control* target = TopmostAt(press.x, press.y);
    mouseCapture_[press.button] = target;
    if (target != nullptr && target->OnMouseDown) {
        target->OnMouseDown(press.button, press.x - target->Left, press.y - target->Top);
    }
}

void Form::MouseUp(const SDL_MouseButtonEvent& release)
{
    if (release.button >= mouseCapture_.size()) {
        return;
    }
    Control* target = std::exchange(mouseCapture_[release.button], nullptr);
    if (target != nullptr && target->OnMouseUp) {
        target->OnMouseUp(release.button, release.x - target->Left, release.y - target->Top);
    }
}

}  // namespace pellamo::toolkit
