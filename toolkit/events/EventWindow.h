// Which window an SDL event is addressed to, for the events the toolkit
// passes on to a window.
#pragma once

#include <cstdint>

#include <SDL.h>

namespace pellamo::toolkit {

// The window id of a window, mouse button or key press event; 0 (never a
// window's id) for any other event, a gamepad's among them.
std::uint32_t WindowIdOf(const SDL_Event& event);

}  // namespace pellamo::toolkit
