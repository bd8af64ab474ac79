/*
 * Attaches a virtual joystick to SDL, keeps one open handle to it and sends button and axis states
 * through that handle. The constructor records the instance ID, which Unplug later uses to find
 * the device again. The destructor also goes through Unplug, so a pad pulled out early is not
 * detached twice.
 */
#include "window/tests/VirtualPad.h"

#include <stdexcept>
#include <string>

#include "tests/support/pad_injector/VirtualPadDescription.h"

namespace pellamo::testing {

VirtualPad::VirtualPad() {
    const SDL_VirtualJoystickDesc desc = testsupport::VirtualPadDescription("Pellamo test pad");
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) throw std::runtime_error(std::string("cannot plug in a virtual pad: ") + SDL_GetError());
    joystick_ = SDL_JoystickOpen(index);
    if (joystick_ == nullptr) {
        // Copied before the detach, because a further SDL call may overwrite the error text.
        const std::string reason = SDL_GetError();
        SDL_JoystickDetachVirtual(index);
        throw std::runtime_error("cannot open the virtual pad: " + reason);
    }
    id_ = SDL_JoystickInstanceID(joystick_);
}

VirtualPad::~VirtualPad() { Unplug(); }

void VirtualPad::Press(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick_, button, SDL_PRESSED);
}

void VirtualPad::Release(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick_, button, SDL_RELEASED);
}

void VirtualPad::Stick(int x, int y) {
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
}

void VirtualPad::Unplug() {
    // A null handle marks a pad that is already out, which makes a second call harmless.
    if (joystick_ == nullptr) return;
    // Device indices shift as pads come and go; the instance finds ours.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == id_) {
            SDL_JoystickDetachVirtual(index);
            break;
        }
    }
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
}

}  // namespace pellamo::testing
