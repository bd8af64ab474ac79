// Start-up as a player sees it, measured from outside the game: from the
// fork of the game process until its window shows the START picture's purple,
// then the peak memory two seconds later, then the CPU time it burns and the
// times its threads wake while it idles on the title screen.
//   bench_start_probe --game BIN --work DIR --runtime DIR [--settle-ms 2000] [--idle-ms 10000] [--scale 1] [--pad 1]
//     [--pad-node evdev|hidraw|joycons|none]
//   bench_start_probe --floor BIN --font PATH --work DIR --runtime DIR [--settle-ms 2000] [--idle-ms 10000]
// --scale: the desktop draws the game that many times larger (Xft.dpi / 96).
// --pad 1: a gamepad is connected (the pad injector's) and the window has the
// keyboard focus while the game idles, so that the game reads the pad.
// --pad-node: the pad's device node (PadNodeOption.h).
// --floor: in place of the game, bench_floor (FloorProgram.cpp), started with
// --font PATH, in the same folders and environment, and watched the same way;
// it takes none of the game's options (--scale, --pad, --user).
#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "bench/Args.h"
#include "bench/GameOptions.h"
#include "bench/PadNodeOption.h"
#include "bench/ProbedGame.h"
#include "bench/ProcStats.h"
#include "tests/support/GameLayout.h"
#include "tests/support/InjectedPad.h"
#include "tests/support/XDriver.h"

int main(int argc, char** argv) {
    using namespace pellamo::bench;
    using namespace pellamo::testsupport;
    using namespace std::chrono_literals;
    using Clock = std::chrono::steady_clock;
    const auto settle = std::chrono::milliseconds(NumberOption(argc, argv, "settle-ms", 2000));
    const auto idle = std::chrono::milliseconds(NumberOption(argc, argv, "idle-ms", 10000));
    const int scale = static_cast<int>(NumberOption(argc, argv, "scale", 1));
    const Rect startPicture{StartPicture.x * scale, StartPicture.y * scale, StartPicture.width * scale,
                            StartPicture.height * scale};
    const auto padNode = PadNodeOption(argc, argv);
    const bool withPad = NumberOption(argc, argv, "pad", 0) != 0;
    const std::string floor = Option(argc, argv, "floor");
    const std::string font = Option(argc, argv, "font");
    const bool floorGameOnly = withPad || scale != 1 || !Option(argc, argv, "user").empty();
    const bool usable = floor.empty() ? !Option(argc, argv, "game").empty() && font.empty()
                                      : Option(argc, argv, "game").empty() && !font.empty() && !floorGameOnly;
    if (!usable || Option(argc, argv, "runtime").empty() || !padNode) {
        std::fprintf(stderr,
                     "usage: bench_start_probe --game BIN --work DIR --runtime DIR [game options]\n"
                     "       bench_start_probe --floor BIN --font PATH --work DIR --runtime DIR\n");
        return 2;
    }
    try {
        GameLaunch launch = LaunchFromOptions(argc, argv);
        if (!floor.empty()) {
            launch.binary = std::filesystem::absolute(floor);
            launch.arguments = {"--font", font};
        }
        std::optional<InjectedPad> pad;
        if (withPad) {
            pad.emplace(Option(argc, argv, "runtime"), *padNode);
            for (const auto& [name, value] : pad->GameEnvironment()) launch.environment[name] = value;
        }
        ProbedGame probed(launch);
        XDriver& x = probed.X();
        GameProcess& game = probed.Process();
        const Window window = probed.GameWindow();
        const Clock::time_point start = probed.Started();
        // Poll every quarter millisecond: fine enough for a figure in tens of
        // milliseconds, coarse enough to leave the game and Xvfb the CPU.
        Clock::time_point shown{};
        while (Clock::now() - start < 10s) {
            if (x.Capture(window, startPicture).Count(startPicture, IsPurplish) >= DrawnStartPixels * scale * scale) {
                shown = Clock::now();
                break;
            }
            std::this_thread::sleep_for(250us);
        }
        if (shown == Clock::time_point{}) {
            std::fprintf(stderr, "bench_start_probe: the START picture never appeared\n");
            return 1;
        }
        const auto scheduled = ReadScheduleTimes(game.Pid());
        std::printf("first_frame_ms %.3f\n", std::chrono::duration<double, std::milli>(shown - start).count());
        if (scheduled) {
            std::printf("first_frame_on_cpu_ms %.3f\nfirst_frame_waiting_for_cpu_ms %.3f\n",
                        static_cast<double>(scheduled->onCpuNs) / 1e6,
                        static_cast<double>(scheduled->waitingForCpuNs) / 1e6);
        }

        std::this_thread::sleep_until(shown + settle);
        const auto peak = PeakResidentKib(game.Pid());
        if (!peak) {
            std::fprintf(stderr, "bench_start_probe: the game is gone before its memory was read\n");
            return 1;
        }
        std::printf("vm_hwm_kib %ld\n", *peak);

        if (pad) {
            probed.Focus();
            if (!pad->WaitUntilOpenedByGame(10s)) {
                std::fprintf(stderr, "bench_start_probe: %s\n", pad->Error().c_str());
                return 1;
            }
        }

        // Counted from --settle-ms after the first frame (and, with a pad,
        // from the pad's opening), when start-up's own work is over.
        const auto ticksBefore = CpuTicks(game.Pid());
        const auto switchesBefore = ContextSwitches(game.Pid());
        std::this_thread::sleep_for(idle);
        const auto ticksAfter = CpuTicks(game.Pid());
        const auto switchesAfter = ContextSwitches(game.Pid());
        if (!ticksBefore || !ticksAfter || !switchesBefore || !switchesAfter || game.HasExited()) {
            std::fprintf(stderr, "bench_start_probe: the game ended while idling\n");
            return 1;
        }
        std::printf("idle_ticks %ld\nidle_context_switches %lld\nidle_seconds %.1f\n", *ticksAfter - *ticksBefore,
                    *switchesAfter - *switchesBefore, std::chrono::duration<double>(idle).count());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_start_probe: %s\n", e.what());
        return 1;
    }
}
