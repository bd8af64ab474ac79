/*
 * Runs the real game and handles it from outside over an X connection: the constructor finds the
 * game's window, and the waits, focus and key presses then work on that window.
 */
#include "bench/ProbedGame.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include <X11/keysym.h>

#include "bench/GameFrame.h"

namespace pellamo::bench {

using namespace std::chrono_literals;

namespace {

// Watched for before the game starts, so its map cannot be missed.
std::chrono::steady_clock::time_point WatchMapsFromNow(testsupport::XDriver& x) {
    x.WatchTopLevelMaps();
    return std::chrono::steady_clock::now();
}

std::string DisplayName() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr ? display : "";
}

}  // namespace

// Members are initialised in the order the header declares them, so the watch is set and the start
// time taken before game_ launches the process; declaring game_ earlier would break both.
ProbedGame::ProbedGame(const testsupport::GameLaunch& launch)
    : x_(DisplayName()), started_(WatchMapsFromNow(x_)), game_(launch) {
    const auto gameRuns = [this] { return !game_.HasExited(); };
    const auto window = x_.WaitForMap(10s, gameRuns);
    if (!window) throw std::runtime_error("no window within 10 s, or the game ended");
    window_ = *window;
}

void ProbedGame::WaitForTitleScreen(const char* what) {
    const auto titleScreen = [](const Frame& f) { return f.TitleScreen(); };
    WaitForFrame(x_, window_, titleScreen, what);
}

void ProbedGame::Focus() { x_.Focus(window_, 2, 2); }

void ProbedGame::FocusForKeys() {
    Focus();
    x_.PressKey(XK_Shift_L);
}

}  // namespace pellamo::bench
