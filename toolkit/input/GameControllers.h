// The gamepads: SDL's game-controller layer, every pad opened as it comes and
// closed as it goes, each reporting its presses as PadButtons.h names them.
// What a press means is the form's (and the game's) to decide.
#pragma once

#include <poll.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include <SDL.h>

#include "toolkit/input/DeviceArrivals.h"
#include "toolkit/input/PadNode.h"
#include "toolkit/input/StickPush.h"

namespace pellamo::toolkit {

// The pad button (PadButtons.h) an SDL_GameControllerButton reports as, or
// 0 for one the toolkit does not report.
int PadButtonOfSdl(int button);

class GameControllers {
public:
    // deviceFolder: where the system makes the pads' device nodes (tests
    // hand in a folder of their own).
    explicit GameControllers(std::string deviceFolder = "/dev/input") : deviceFolder_(std::move(deviceFolder)) {}
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;
    ~GameControllers();

    // Starts SDL's game-controller layer and opens every pad already there.
    // Without pads, device nodes or udev the game simply plays without them:
    // a failure here is not an error and says nothing; false then.
    bool Open();
    bool IsOpen() const { return open_; }
    // Opens every pad SDL knows and this layer has not opened yet, also one
    // whose arrival was announced while nobody listened.
    void OpenNewPads();
    // How many pads are open.
    int Count() const { return static_cast<int>(pads_.size()); }

    // Takes any event: keeps the list of pads up to date as they come and go,
    // and returns the pad button (PadButtons.h) of a press or a stick push,
    // or 0 for anything else.
    int Take(const SDL_Event& event);

    // For a wait that nothing else wakes for the pads (X11's): puts a pollfd
    // for the system's news of devices coming and going (DeviceArrivals.h),
    // then, where their input counts, for each open pad's device nodes, into
    // fds, as many as fit, and returns how many. A pad left out (no node, or
    // no room) or one that is read for a while after news
    // (PadNode::ReadsNow) makes readPeriodically true: the wait must then
    // read the pads every ReadIntervalMs.
    int WatchNodes(std::span<pollfd> fds, bool padInput, bool& readPeriodically) const;
    // After the wait, with what it watched: empties the nodes, so they wake
    // it only for news, and after news of a device, lets SDL look at it and
    // opens whatever new pad SDL then lists, announced or not.
    void DrainNodes(std::span<const pollfd> fds);

    // The layer (the mapping database, the device scan, a few hundred KiB)
    // opens this long after the form asked for it: the frame just presented
    // reaches the screen first even on a busy machine.
    static constexpr int OpenDelayMs = 100;
    // How often a pad without a node (only SDL's virtual pads, which test
    // tools make) is read while the loop waits: a press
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

    void Close(SDL_JoystickID id);
    Pad* Find(SDL_JoystickID id);

    std::string deviceFolder_;
    // Made with the layer, once SDL has loaded libudev for itself.
    std::unique_ptr<DeviceArrivals> arrivals_;
    std::vector<Pad> pads_;
    bool open_ = false;
};

}  // namespace pellamo::toolkit
