// How late each timer's frame reaches the screen in the real game window:
// the TForm1 of the game plays rounds on its own (keys pushed as SDL events,
// won and lost rounds in turn), and for every timer firing the time from the
// timer's deadline to the next frame presented is noted, by kind:
//   note_on    Timer1 lighting a note (its frame is presented before the sound)
//   note_off   Timer2, and Timer1 turning the status to PLAY
//   answer_off Timer3 within a round
//   round_end  Timer3 after the last answer and Timer4: the title screen
//   bench_round_timers --speed 0 --rounds 20 [--sounds DIR] [--samples FILE]
// FILE gets one line per firing: the lateness in ms and the kind.
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <SDL.h>

#include "bench/TimerBench.h"
#include "game/GameState.h"
#include "game/GameTitle.h"
#include "records/Records.h"
#include "sound/PadSounds.h"
#include "sound/SoundFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "toolkit/forms/Application.h"
#include "window/TForm1.h"

namespace pellamo::bench {
namespace {

namespace fs = std::filesystem;

// The deadline each timer was started for. The game's timers stop themselves
// in their handler, so each firing is for the deadline set when the timer was
// last enabled: the interval after that moment.
std::map<const toolkit::Timer*, Clock::time_point> startedFor;

}  // namespace
}  // namespace pellamo::bench

// The bench is linked with --wrap for Timer::SetEnabled(bool), so every
// enabling by the game comes through here first.
extern "C" void __real__ZN7pellamo7toolkit5Timer10SetEnabledEb(pellamo::toolkit::Timer* timer, bool enabled);
extern "C" void __wrap__ZN7pellamo7toolkit5Timer10SetEnabledEb(pellamo::toolkit::Timer* timer, bool enabled) {
    if (enabled && !timer->Enabled()) {
        pellamo::bench::startedFor[timer] = pellamo::bench::Clock::now() + std::chrono::milliseconds(timer->Interval);
    }
    __real__ZN7pellamo7toolkit5Timer10SetEnabledEb(timer, enabled);
}

namespace pellamo::bench {
namespace {

constexpr std::array<SDL_Keycode, 4> ArrowKeys = {SDLK_UP, SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT};

class RoundDriver {
public:
    RoundDriver(toolkit::Application& app, TForm1& form, long rounds) : app_(app), form_(form), rounds_(rounds) {
        std::array<toolkit::Timer*, 4> timers = {&form.Timer1, &form.Timer2, &form.Timer3, &form.Timer4};
        for (int n = 1; n <= 4; ++n) {
            toolkit::Timer& timer = *timers[static_cast<std::size_t>(n - 1)];
            auto handler = timer.OnTimer;
            timer.OnTimer = [this, n, &timer, handler] { Fired(n, timer, handler); };
        }
        auto presented = form.OnPresented;
        form.OnPresented = [this, presented] {
            Presented(Clock::now());
            if (presented) presented();
        };
    }

    void Start() { PushKey(SDLK_RETURN); }
    const std::map<std::string, std::vector<double>>& Samples() const { return samples_; }
    long RoundsPlayed() const { return played_; }

private:
    struct Pending {
        std::string kind;
        Clock::time_point due;
    };

    void PushKey(SDL_Keycode key) {
        SDL_Event event{};
        event.key.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(form_.Window());
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&event);
    }

    void Fired(int n, const toolkit::Timer& timer, const std::function<void()>& handler) {
        const GameState before = form_.State;
        const char* kind = n == 1   ? (before.PlayPos < before.Level + 2 ? "note_on" : "note_off")
                           : n == 2 ? "note_off"
                                    : "answer_off";
        pending_ = Pending{kind, startedFor.at(&timer)};
        handler();
        if (timer.Enabled()) {
            throw std::logic_error("Timer" + std::to_string(n) + " repeats; the bench only knows one-shot deadlines");
        }
        const GameState& after = form_.State;
        if (before.Phase == Judge && after.Phase == Idle) {
            if (pending_) pending_->kind = "round_end";
            ++played_;
            if (played_ >= rounds_)
                app_.Terminate();
            else
                PushKey(SDLK_RETURN);
        } else if (after.Phase == Play) {
            // Every other round is lost on its first answer.
            const bool lose = played_ % 2 == 1;
            const int wanted = after.Sequence[static_cast<std::size_t>(after.InputPos)];
            PushKey(ArrowKeys[static_cast<std::size_t>(lose ? (wanted + 1) % 4 : wanted)]);
        }
    }

    void Presented(Clock::time_point now) {
        if (!pending_) return;
        samples_[pending_->kind].push_back(Milliseconds(now - pending_->due));
        pending_.reset();
    }

    toolkit::Application& app_;
    TForm1& form_;
    long rounds_;
    long played_ = 0;
    std::optional<Pending> pending_;
    std::map<std::string, std::vector<double>> samples_;
};

}  // namespace
}  // namespace pellamo::bench

int main(int argc, char** argv) {
    using namespace pellamo::bench;
    const auto options = ReadTimerBenchOptions(
        argc, argv, "rounds", 20, "bench_round_timers --speed 0..9 --rounds N [--sounds DIR] [--samples FILE]");
    if (!options) return 2;
    const long speed = options->speed;
    const long rounds = options->count;
    const std::string soundsOption = Option(argc, argv, "sounds");
    // Read before the program moves into its own folder.
    const fs::path sounds = soundsOption.empty() ? fs::path() : fs::absolute(soundsOption);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int status = 1;
    try {
        const pellamo::testsupport::TempWorkingFolder folder("pellamo-round-timers");
        pellamo::testsupport::WriteBytes(pellamo::records::BestFileName, {0, 0, 0});
        pellamo::testsupport::WriteBytes(pellamo::records::SpeedFileName, {static_cast<std::uint8_t>(speed), 0, 0});
        if (!sounds.empty()) {
            for (int direction = 0; direction < pellamo::DirectionCount; ++direction) {
                const char* name = pellamo::sound::SoundFileName(direction);
                fs::copy_file(sounds / name, name);
            }
        }

        pellamo::toolkit::Application app;
        app.SetTitle(pellamo::GameTitle);
        pellamo::sound::PadSounds padSounds;
        pellamo::TForm1 form(app, padSounds);
        RoundDriver driver(app, form, rounds);
        form.Show();
        driver.Start();
        app.Run(form);

        std::FILE* out = options->samplesPath.empty() ? nullptr : std::fopen(options->samplesPath.c_str(), "a");
        std::printf("speed %ld\nrounds %ld\n", speed, driver.RoundsPlayed());
        std::vector<double> others;
        for (const auto& [kind, values] : driver.Samples()) {
            std::printf("%s_count %zu\n", kind.c_str(), values.size());
            PrintMedianAndP99(kind, values);
            if (kind != "round_end") others.insert(others.end(), values.begin(), values.end());
            if (out != nullptr)
                for (double value : values) std::fprintf(out, "%.4f %s\n", value, kind.c_str());
        }
        if (out != nullptr) std::fclose(out);
        if (!others.empty()) PrintMedianAndP99("others", others);
        status = driver.RoundsPlayed() == rounds && driver.Samples().count("round_end") != 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_round_timers: %s\n", e.what());
    }
    return status;
}
