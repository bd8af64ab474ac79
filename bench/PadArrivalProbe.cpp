// How soon the game opens a pad plugged in while it sleeps on its title
// screen, measured from udev's announcement of the new input device to the
// moment the game has the pad open (seen by the pad injector inside the game,
// within a quarter of a millisecond, on the same steady clock). The game runs
// in a network namespace of its own, so that the announcement, sent from
// inside it as udev would send it, reaches no other program.
//   bench_pad_arrival --game BIN --work DIR --runtime DIR [--idle-ms 1500]
// Prints "pad_found_ms <ms>". Needs root (the namespace).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <thread>

#include "bench/Args.h"
#include "bench/GameOptions.h"
#include "bench/ProbedGame.h"
#include "tests/support/InjectedPad.h"

int main(int argc, char** argv) {
    using namespace pellamo::bench;
    using namespace pellamo::testsupport;
    if (Option(argc, argv, "game").empty() || Option(argc, argv, "runtime").empty()) {
        std::fprintf(stderr, "usage: bench_pad_arrival --game BIN --work DIR --runtime DIR [--idle-ms MS]\n");
        return 2;
    }
    if (::geteuid() != 0) {
        std::fprintf(stderr, "bench_pad_arrival: needs root, for a network namespace of the game's own\n");
        return 77;
    }
    try {
        GameLaunch launch = LaunchFromOptions(argc, argv);
        launch.privateNetwork = true;
        InjectedPad pad(Option(argc, argv, "runtime"), PadNodeKind::DeviceNode, PadPlugging::WhenAsked);
        for (const auto& [name, value] : pad.GameEnvironment()) launch.environment[name] = value;
        ProbedGame probed(launch);
        probed.WaitForTitleScreen();
        if (!pad.WaitUntilConnected(std::chrono::seconds(10))) throw std::runtime_error(pad.Error());
        // The pads' layer opens a moment after the first frame; then the game sleeps.
        std::this_thread::sleep_for(std::chrono::milliseconds(NumberOption(argc, argv, "idle-ms", 1500)));
        const std::int64_t plugged = pad.PlugIn();
        if (plugged < 0) throw std::runtime_error(pad.Error());
        const std::int64_t opened = pad.WaitUntilOpened(std::chrono::milliseconds(3000));
        if (opened < 0) throw std::runtime_error(pad.Error());
        std::printf("pad_found_ms %.3f\n", static_cast<double>(opened - plugged) / 1e6);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pad_arrival: %s\n", e.what());
        return 1;
    }
}
