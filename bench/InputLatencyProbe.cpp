// A key beside a gamepad, in the real game on X11 with its window focused:
// how long from the press until the player sees the round screen (Return or A
// on the title screen), sees the answered pad lit, and until its sound leaves
// the game (an arrow or the D-pad in PLAY). Each round starts, plays its two
// notes, takes one answer (always a wrong one, so that every round is level 0
// again) and ends. The game waits idle before each press, as it does while
// the player thinks.
//   bench_input_latency --game BIN --work DIR --runtime DIR --input key|pad --rounds N
//     [--pad-node evdev|hidraw|joycons|none]   the pad's device node (PadNodeOption.h)
//     [--screensaver-delay-ms N]   a desktop screen saver service (the tests'
//     stand-in on a private session bus) that answers each Inhibit N ms late
// The game runs on SDL's disk audio driver, writing to DIR/audio.raw at
// SDL_DISKAUDIODELAY=1: the next buffer after a sound starts is handed out
// within about a millisecond, so the figure is the game's own part of the way
// to the speaker. Pad presses come from the pad injector (InjectedPad.h); its
// time of press is the moment the pad's state changed in the game's process.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <SDL_gamecontroller.h>

#include "bench/Args.h"
#include "bench/GameFrame.h"
#include "bench/GameOptions.h"
#include "bench/PadNodeOption.h"
#include "bench/ProbedGame.h"
#include "tests/support/GameLayout.h"
#include "tests/support/InjectedPad.h"
#include "tests/support/ScreenSaverService.h"
#include "tests/support/XDriver.h"

namespace pellamo::bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using namespace testsupport;

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double MsSince(std::int64_t pressedNs, std::int64_t seenNs) { return static_cast<double>(seenNs - pressedNs) / 1e6; }

constexpr int DpadFor[4] = {SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                            SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT};

// The disk driver's file, read as it grows; the driver starts it afresh each
// time the game opens the device.
class AudioFile {
public:
    explicit AudioFile(std::string path) : path_(std::move(path)) {}
    ~AudioFile() {
        if (fd_ >= 0) close(fd_);
    }
    // Skips what has been written so far.
    void SkipToEnd() {
        Reopen();
        offset_ = fd_ >= 0 ? lseek(fd_, 0, SEEK_END) : 0;
    }
    // True when anything but silence was written since the last look.
    bool SoundSinceLastLook() {
        if (fd_ < 0) Reopen();
        if (fd_ < 0) return false;
        if (lseek(fd_, 0, SEEK_END) < offset_) offset_ = 0;  // a new file
        std::int16_t samples[4096];
        for (;;) {
            const ssize_t got = pread(fd_, samples, sizeof samples, offset_);
            if (got <= 0) return false;
            offset_ += got - got % 2;
            for (ssize_t i = 0; i < got / 2; ++i)
                if (samples[i] != 0) return true;
        }
    }

private:
    void Reopen() {
        if (fd_ >= 0) close(fd_);
        fd_ = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        offset_ = 0;
    }
    std::string path_;
    int fd_ = -1;
    off_t offset_ = 0;
};

}  // namespace
}  // namespace pellamo::bench

int main(int argc, char** argv) {
    using namespace pellamo::bench;
    const std::string input = Option(argc, argv, "input", "key");
    const int rounds = static_cast<int>(NumberOption(argc, argv, "rounds", 12));
    const auto padNode = PadNodeOption(argc, argv);
    if (Option(argc, argv, "game").empty() || Option(argc, argv, "runtime").empty() ||
        (input != "key" && input != "pad") || !padNode) {
        std::fprintf(stderr, "usage: bench_input_latency --game BIN --work DIR --runtime DIR --input key|pad\n");
        return 2;
    }
    try {
        GameLaunch launch = LaunchFromOptions(argc, argv);
        const std::string audioPath = (std::filesystem::absolute(launch.workingDirectory) / "audio.raw").string();
        launch.environment["SDL_AUDIODRIVER"] = "disk";
        launch.environment["SDL_DISKAUDIOFILE"] = audioPath;
        launch.environment["SDL_DISKAUDIODELAY"] = "1";
        InjectedPad pad(Option(argc, argv, "runtime"), *padNode);
        std::unique_ptr<ScreenSaverService> screenSaver;
        if (const std::string delay = Option(argc, argv, "screensaver-delay-ms", ""); !delay.empty()) {
            screenSaver = std::make_unique<ScreenSaverService>(std::filesystem::path(Option(argc, argv, "runtime")),
                                                               std::chrono::milliseconds(std::stol(delay)));
            launch.environment["DBUS_SESSION_BUS_ADDRESS"] = screenSaver->BusAddress();
        }
        if (input == "pad") {
            for (const auto& [name, value] : pad.GameEnvironment()) launch.environment[name] = value;
        }
        ProbedGame game(launch);
        XDriver& x = game.X();
        const Window window = game.GameWindow();
        game.WaitForTitleScreen();
        game.FocusForKeys();
        if (input == "pad" && !pad.WaitUntilOpenedByGame(10s)) throw std::runtime_error(pad.Error());
        AudioFile audio(audioPath);

        // Presses (-1: Return or A), returning the moment of the press; a key
        // is released at once, as XTest does, the pad's button by release().
        const auto button = [](int direction) { return direction < 0 ? SDL_CONTROLLER_BUTTON_A : DpadFor[direction]; };
        const auto press = [&](int direction) -> std::int64_t {
            if (input == "key") {
                const std::int64_t at = NowNs();
                x.PressKey(direction < 0 ? XK_Return : Pads[static_cast<std::size_t>(direction)].keysym);
                return at;
            }
            const std::int64_t at = pad.Press(button(direction));
            if (at < 0) throw std::runtime_error(pad.Error());
            return at;
        };
        const auto release = [&](int direction) {
            if (input == "pad" && pad.Release(button(direction)) < 0) throw std::runtime_error(pad.Error());
        };
        // Polls the window (and the sound) every quarter millisecond until seen(frame).
        const auto watch = [&](std::int64_t pressed, auto seen, double* soundMs, const char* what) {
            double frameMs = -1;
            const std::int64_t giveUp = pressed + 5'000'000'000;
            while ((frameMs < 0 || (soundMs != nullptr && *soundMs < 0)) && NowNs() < giveUp) {
                if (soundMs != nullptr && *soundMs < 0 && audio.SoundSinceLastLook())
                    *soundMs = MsSince(pressed, NowNs());
                if (frameMs < 0) {
                    Frame frame(x, window);
                    if (frame.Valid() && seen(frame)) frameMs = MsSince(pressed, NowNs());
                }
                std::this_thread::sleep_for(250us);
            }
            if (frameMs < 0 || (soundMs != nullptr && *soundMs < 0))
                throw std::runtime_error(std::string("never saw ") + what);
            return frameMs;
        };

        std::vector<double> toRound, toLit, toSound;
        for (int round = 0; round < rounds; ++round) {
            std::this_thread::sleep_for(300ms);
            const auto roundScreen = [](const Frame& f) { return !f.TitleScreen(); };
            toRound.push_back(watch(press(-1), roundScreen, nullptr, "the round screen"));
            release(-1);
            const std::vector<int> notes = ReadTune(x, window);
            std::this_thread::sleep_for(300ms);
            const int wrong = (notes[0] + 2) % 4;
            audio.SkipToEnd();
            double soundMs = -1;
            const auto answerLit = [&](const Frame& f) { return f.LitPad() == wrong; };
            toLit.push_back(watch(press(wrong), answerLit, &soundMs, "the answer lit and heard"));
            toSound.push_back(soundMs);
            release(wrong);
            game.WaitForTitleScreen("the title screen again");
        }
        const auto print = [](const char* name, const std::vector<double>& values) {
            for (double value : values) std::printf("%s %.3f\n", name, value);
        };
        print("to_round_screen_ms", toRound);
        print("to_answer_lit_ms", toLit);
        print("to_answer_sound_ms", toSound);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_input_latency: %s\n", e.what());
        return 1;
    }
}
