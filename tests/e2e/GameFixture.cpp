#include "tests/e2e/GameFixture.h"

#include <cstdlib>
#include <iostream>
#include <sstream>

namespace pellamo::e2e {

using namespace testsupport;
namespace {

// A sanitized game reports leaks through its exit status; the libraries' own
// leaks are excused, the game's are not. Harmless for a plain build.
std::string LeakSanitizerOptions() {
    const std::string ours = "suppressions=" PELLAMO_E2E_LSAN_SUPPRESSIONS;
    const char* inherited = std::getenv("LSAN_OPTIONS");
    if (inherited == nullptr || *inherited == '\0') return ours;
    // The suite's runner names the same file for the tests themselves.
    if (std::string(inherited).find(ours) != std::string::npos) return inherited;
    return std::string(inherited) + ":" + ours;
}

// The disk driver paces its output by sleeping a whole number of milliseconds
// per buffer; at its default 5 ms per 256 frames (5.8 ms) the per-buffer
// overhead makes it run anywhere from 10 % slow to 10 % fast, and under load
// far slower (a CPU hog made a correct 250 ms gap read as 140 ms). At 4 ms it
// runs ahead of real time with room for load, so silences read long, never short.
constexpr const char* DiskAudioPacingMs = "4";

}  // namespace

void GameTest::SetUp() {
    xvfb_ = std::make_unique<XvfbSession>();
    x_ = std::make_unique<XDriver>(xvfb_->DisplayName());
}

void GameTest::TearDown() {
    if (HasFailure()) {
        folder_.Keep();
        if (window_ != 0 && x_) x_->Capture(window_).WritePpm(folder_.File("failure.ppm"));
        std::cerr << "kept for a look: " << folder_.Root() << '\n';
    }
    watcher_.reset();
    player_.reset();
    game_.reset();
    x_.reset();
    xvfb_.reset();
}

GameLaunch GameTest::LaunchSettings(const std::map<std::string, std::string>& environment) const {
    GameLaunch launch;
    launch.binary = PELLAMO_BINARY;
    launch.workingDirectory = folder_.Work();
    launch.stderrFile = folder_.File("stderr.txt");
    // A cache folder of the test's own: the label font kept by one test's
    // game must not turn another's start into a different one.
    launch.environment = {{"DISPLAY", xvfb_->DisplayName()},
                          {"XDG_RUNTIME_DIR", folder_.Runtime().string()},
                          {"XDG_CACHE_HOME", folder_.File("cache").string()},
                          {"SDL_AUDIODRIVER", "dummy"},
                          {"LSAN_OPTIONS", LeakSanitizerOptions()}};
    for (const auto& [name, value] : environment) launch.environment[name] = value;
    return launch;
}

GameProcess& GameTest::StartGame(const std::map<std::string, std::string>& environment) {
    return StartGame(LaunchSettings(environment));
}

GameProcess& GameTest::StartGameWritingAudio() {
    return StartGame(std::map<std::string, std::string>{{"SDL_AUDIODRIVER", "disk"},
                                                        {"SDL_DISKAUDIOFILE", AudioFile().string()},
                                                        {"SDL_DISKAUDIODELAY", DiskAudioPacingMs}});
}

GameProcess& GameTest::StartGame(const GameLaunch& launch) {
    game_ = std::make_unique<GameProcess>(launch);
    return *game_;
}

bool GameTest::WaitForGameWindow(TitlePads pads) {
    const auto found = X().WaitForWindow(GameTitle, LongWait, [&](Window candidate) {
        const Rect size = X().Geometry(candidate);
        return size.width == WindowSize && size.height == WindowSize;
    });
    if (!found) {
        std::ostringstream seen;
        for (Window other : X().WindowsTitled(GameTitle)) {
            const Rect size = X().Geometry(other);
            seen << ' ' << size.width << 'x' << size.height;
        }
        ADD_FAILURE() << "no " << WindowSize << "x" << WindowSize << " window titled " << GameTitle
                      << "; windows with that title:" << (seen.str().empty() ? " none" : seen.str());
        return false;
    }
    window_ = *found;
    watcher_ = std::make_unique<PadWatcher>(X(), window_);
    player_ = std::make_unique<Player>(X(), window_, *watcher_);
    const bool painted = PollUntil(
        [&] {
            // The gradient START picture has many colours; an unpainted window has one.
            if (X().Capture(window_, StartPicture).DistinctColours(StartPicture) <= 2) return false;
            return pads == TitlePads::NotRequired || watcher_->Sample().AllResting();
        },
        LongWait);
    if (!painted) {
        ADD_FAILURE() << "the game window never showed its START picture"
                      << (pads == TitlePads::Shown ? " and four resting pads" : "");
        return false;
    }
    // A corner away from every control, so a parked pointer presses nothing.
    X().Focus(window_, 2, 2);
    return true;
}

std::string Describe(const std::vector<Direction>& notes) {
    std::string text;
    for (Direction direction : notes) text += std::string(text.empty() ? "" : " ") + Name(direction);
    return text.empty() ? "(none)" : text;
}

}  // namespace pellamo::e2e
