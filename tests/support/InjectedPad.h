// The test's end of the pad injector (pad_injector/PadInjector.cpp): a gamepad
// inside the game's own SDL, pressed from here while the game runs, sleeps and
// draws as it would for a player. Buttons are SDL_GameControllerButton values.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "tests/support/HidrawPadTree.h"

namespace pellamo::testsupport {

// A real pad has a device node that the kernel queues its events on; SDL's
// virtual pads have none, unless the injector makes one. A hidraw pad's node
// has a report every 4 ms, news or not, and an evdev sibling with only news.
// SDL's pad made of a pair of Joy-Cons has no node of its own, and each
// Joy-Con a hidraw node with a report every 15 ms and an evdev sibling.
enum class PadNodeKind { DeviceNode, NoNode, ChattyHidraw, JoyConPair };

// A pad is there as the game starts its pad layer, as one plugged in before
// the game started; or it is plugged in when the test asks, with udev's
// announcement (the game must then run in a network namespace of its own:
// GameLaunch::privateNetwork).
enum class PadPlugging { AsTheGameStarts, WhenAsked };

class InjectedPad {
public:
    // Listens on a socket in folder, which the game connects to once started
    // with GameEnvironment(); throws std::runtime_error when it cannot.
    explicit InjectedPad(const std::filesystem::path& folder, PadNodeKind node = PadNodeKind::DeviceNode,
                         PadPlugging plugging = PadPlugging::AsTheGameStarts);
    ~InjectedPad();
    InjectedPad(const InjectedPad&) = delete;
    InjectedPad& operator=(const InjectedPad&) = delete;

    // LD_PRELOAD and the socket's path, for the game's environment.
    std::map<std::string, std::string> GameEnvironment() const;

    // Waits until the game has connected, the pad is plugged in and the game
    // has opened it; false with Error() set otherwise.
    bool WaitUntilOpenedByGame(std::chrono::milliseconds timeout);
    // Waits until the game has connected; false with Error() set otherwise.
    bool WaitUntilConnected(std::chrono::milliseconds timeout);
    // PadPlugging::WhenAsked: plugs the pad in and announces it as udev
    // does; the moment of the announcement, or -1 with Error() set.
    std::int64_t PlugIn();
    // The moment the game had the pad open, seen within a quarter of a
    // millisecond, or -1 with Error() set when it has not by the timeout.
    std::int64_t WaitUntilOpened(std::chrono::milliseconds timeout);

    // Each returns the moment (steady clock, in ns since its epoch) the pad's
    // state changed in the game's process, or -1 with Error() set.
    std::int64_t Press(int button);
    std::int64_t Release(int button);
    // Pressed, held for `hold`, released; the moment of the press.
    std::int64_t Tap(int button, std::chrono::milliseconds hold);
    // The left stick pushed to x, y (-32768..32767, negative left and up),
    // held for `hold` and let back to the centre; the moment of the push.
    std::int64_t Flick(int x, int y, std::chrono::milliseconds hold);
    std::int64_t Unplug();

    const std::string& Error() const { return error_; }

private:
    std::int64_t Ask(const std::string& command);
    bool Accept(std::chrono::milliseconds timeout);
    void StartHidrawPad(const std::filesystem::path& root, PadNodeKind node);

    std::filesystem::path socketPath_;
    std::filesystem::path nodePath_;
    // A hidraw pad's nodes, and what sends its reports from this process.
    std::unique_ptr<HidrawPadTree> hidraw_;
    std::string hidrawPath_;
    std::string evdevPath_;
    std::atomic<bool> reporting_{false};
    std::thread reporter_;
    int listening_ = -1;
    int connection_ = -1;
    std::string error_;
    PadPlugging plugging_;
    bool connected_ = false;
};

}  // namespace pellamo::testsupport
