// The gamepad that SDL's virtual joysticks stand in for in the tests: every
// button and axis a game controller has, in SDL's order, so that joystick
// button b is controller button b. Header-only: the pad injector and the
// in-process tests each build with their own SDL setup.
#pragma once

#include <SDL.h>

namespace pellamo::testsupport {

inline SDL_VirtualJoystickDesc VirtualPadDescription(const char* name) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = name;
    return desc;
}

}  // namespace pellamo::testsupport
