// Gamepads play the game the way the keyboard does: each button or stick
// push that means something becomes the virtual key it stands for (Keys.h),
// and the form hands that to its key handler, so a phase that ignores a key
// ignores the same press on a pad. Pads come and go at any time.
#pragma once

#include <poll.h>

#include <span>
#include <vector>

#include <SDL.h>

#include "window/toolkit/PadNode.h"
#include "window/toolkit/StickPush.h"
#include "window/toolkit/Timer.h"

namespace pellamo::toolkit {

class Form;

// D-pad up, right, down, left -> the arrow keys; the south face button (A on
// an Xbox pad, cross on a PlayStation pad) and Start -> Return; anything else
// -> 0. Takes an SDL_GameControllerButton.
int VirtualKeyFromControllerButton(int button);

// The events this layer takes: controllers arriving and leaving, button
// presses and stick moves.
bool IsControllerEvent(Uint32 type);

class GameControllers {
public:
    // Adds a timer to the form that opens the layer a moment later, on the
    // event loop, and then wakes the loop every HotplugCheckMs, so that a pad
    // plugged in is found without the player doing anything: SDL's own wait
    // looks for new devices only every 3 s.
    explicit GameControllers(Form& form);
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;
    ~GameControllers();

    // Starts SDL's game-controller layer now and opens every pad already
    // there; the timer does it on its own otherwise. Without pads, device
    // nodes or udev the game simply plays without them: a failure here is
    // not an error and says nothing.
    void Open();
    bool IsOpen() const { return open_; }
    // How many pads are open.
    int Count() const { return static_cast<int>(pads_.size()); }

    // Takes one of the events IsControllerEvent accepts; returns the virtual
    // key it stands for, or 0.
    int VirtualKeyFrom(const SDL_Event& event);

    // The layer (the mapping database, the device scan, a few hundred KiB)
    // opens this long after the form asked for it: the frame just presented
    // reaches the screen first even on a busy machine.
    static constexpr int OpenDelayMs = 100;
    // How often the loop looks for new pads at the least.
    static constexpr int HotplugCheckMs = 1000;
    // For a wait that nothing else wakes for the pads (X11's): puts a pollfd
    // for each open pad's device node into fds, as many as fit, and returns
    // how many. A pad left out (no node, or no room) makes readPeriodically
    // true: the wait must then read the pads every ReadIntervalMs.
    int WatchNodes(std::span<pollfd> fds, bool& readPeriodically) const;
    // Empties the nodes that woke the wait, so they wake it only for news.
    void DrainNodes();

    // How often a pad without a node is read while the loop waits: a press
    // is handled at most this much later than a key, and a press and release
    // far closer together than a finger makes are both seen.
    static constexpr int ReadIntervalMs = 1;

private:
    struct Pad {
        SDL_JoystickID id;
        SDL_GameController* controller;
        StickPush stick;
        PadNode node;
    };

    void OpenNewPads();
    void Close(SDL_JoystickID id);
    Pad* Find(SDL_JoystickID id);

    std::vector<Pad> pads_;
    Timer hotplugCheck_;
    bool open_ = false;
};

}  // namespace pellamo::toolkit
