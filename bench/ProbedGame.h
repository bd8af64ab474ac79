// The real game as every outside-in probe starts it: on the Xvfb that DISPLAY
// names, with the probe watching for its window from before the fork.
#pragma once

#include <chrono>

#include <X11/Xlib.h>

#include "tests/support/GameProcess.h"
#include "tests/support/XDriver.h"

namespace pellamo::bench {

class ProbedGame {
public:
    // Starts the game and waits for its window to be mapped; throws
    // std::runtime_error when none is within 10 s or the game ended first.
    explicit ProbedGame(const testsupport::GameLaunch& launch);

    testsupport::XDriver& X() { return x_; }
    testsupport::GameProcess& Process() { return game_; }
    Window GameWindow() const { return window_; }
    // Just before the fork, for figures counted from the start.
    std::chrono::steady_clock::time_point Started() const { return started_; }

    // Throws std::runtime_error naming `what` after 20 s without the title screen.
    void WaitForTitleScreen(const char* what = "the title screen");
    // Gives the window the keyboard focus (and parks the pointer in its corner).
    void Focus();
    // Focus(), then one key the game ignores: XTest's first key makes the
    // server send a new keyboard mapping, which Xlib then reloads, and a real
    // keyboard would have done that long before the figures a probe takes.
    void FocusForKeys();

private:
    testsupport::XDriver x_;
    std::chrono::steady_clock::time_point started_;
    testsupport::GameProcess game_;
    Window window_ = 0;
};

}  // namespace pellamo::bench
