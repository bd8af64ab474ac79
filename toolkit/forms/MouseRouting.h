// Which control a mouse button's press and release go to: the topmost
// visible control under the pointer takes the press, and keeps that button
// until it is released, even if the pointer has left it (the capture).
#pragma once

#include <array>
#include <vector>

#include <SDL.h>

namespace pellamo::toolkit {

class Control;
class FormWindow;

class MouseRouting {
public:
    // `controls` in drawing order (later on top); positions are the window's,
    // converted to design pixels through `window`.
    void Press(const std::vector<Control*>& controls, const FormWindow& window, const SDL_MouseButtonEvent& press);
    void Release(const FormWindow& window, const SDL_MouseButtonEvent& release);
    // A control leaving its form takes no more releases.
    void Forget(const Control& control);

    static Control* TopmostAt(const std::vector<Control*>& controls, int x, int y);

private:
    std::array<Control*, 8> capture_{};
};

}  // namespace pellamo::toolkit
