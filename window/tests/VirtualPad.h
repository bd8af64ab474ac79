// A gamepad that exists only inside SDL (its virtual joystick, described as a
// game controller), for tests on machines without /dev/uinput. Plugged in
// when made, pulled out when gone; its presses reach the game the next time
// the game asks SDL for events.
#pragma once

#include <SDL.h>

namespace pellamo::testing {

class VirtualPad {
public:
    // Needs SDL's joystick layer started (the game's, or the test's own);
    // throws std::runtime_error with SDL's reason.
    VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;
    ~VirtualPad();

    void Press(SDL_GameControllerButton button);
    void Release(SDL_GameControllerButton button);
    // The left stick, each axis from -32768 to 32767, negative left and up.
    void Stick(int x, int y);
    // Pulls it out; the object may then only go away.
    void Unplug();

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

}  // namespace pellamo::testing
