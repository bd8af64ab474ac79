// Heap allocations of the whole game process during one round, counted by the
// malloc-counting shim preloaded into the real game: the bench presses Enter,
// watches which pads light up, answers them with the arrow keys through
// XTest, and reads the shim's counters just before the Enter and again once
// the title screen is back. It also reports the game's peak memory (VmHWM)
// at the end of the round.
//   bench_round_malloc_probe --game BIN --shim SO --work DIR --runtime DIR [--trace FILE]
// The working folder must hold 1.wav ... 4.wav and may hold speed.bin.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/Args.h"
#include "bench/GameFrame.h"
#include "bench/GameOptions.h"
#include "bench/MallocCounters.h"
#include "bench/ProbedGame.h"
#include "bench/ProcStats.h"
#include "tests/support/GameLayout.h"
#include "tests/support/XDriver.h"

namespace pellamo::bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using namespace testsupport;

class SharedCounters {
public:
    explicit SharedCounters(const std::string& path) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ftruncate(fd, sizeof(MallocCounters)) != 0) throw std::runtime_error("cannot create " + path);
        void* shared = mmap(nullptr, sizeof(MallocCounters), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (shared == MAP_FAILED) throw std::runtime_error("cannot map " + path);
        counters_ = static_cast<MallocCounters*>(shared);
    }
    ~SharedCounters() { munmap(counters_, sizeof(MallocCounters)); }
    SharedCounters(const SharedCounters&) = delete;
    SharedCounters& operator=(const SharedCounters&) = delete;
    MallocCounters& operator*() const { return *counters_; }

private:
    MallocCounters* counters_ = nullptr;
};

}  // namespace
}  // namespace pellamo::bench

int main(int argc, char** argv) {
    using namespace pellamo::bench;
    const std::string runtimeFolder = Option(argc, argv, "runtime");
    const std::string shimOption = Option(argc, argv, "shim");
    const std::string tracePath = Option(argc, argv, "trace");
    if (Option(argc, argv, "game").empty() || runtimeFolder.empty() || shimOption.empty()) {
        std::fprintf(stderr, "usage: bench_round_malloc_probe --game BIN --shim SO --work DIR --runtime DIR\n");
        return 2;
    }
    try {
        // The game runs in its own folder, where a relative path would miss.
        const std::string shim = std::filesystem::absolute(shimOption).string();
        const std::string countersPath = runtimeFolder + "/malloc-counters";
        SharedCounters counters(countersPath);
        GameLaunch launch = LaunchFromOptions(argc, argv);
        launch.environment["LD_PRELOAD"] = shim;
        launch.environment[MallocCountersVariable] = countersPath;
        if (!tracePath.empty()) launch.environment[MallocTraceVariable] = tracePath;

        ProbedGame game(launch);
        XDriver& probe = game.X();
        const Window window = game.GameWindow();
        game.WaitForTitleScreen();
        game.FocusForKeys();
        // Let the focus change and anything else start-up queued be handled first.
        std::this_thread::sleep_for(500ms);

        const auto before = (*counters).allocations.load();
        if (before == 0) throw std::runtime_error("the shim counted nothing: was it preloaded?");
        const auto bytesBefore = (*counters).bytes.load();
        (*counters).tracing.store(1);
        probe.PressKey(XK_Return);

        const std::vector<int> notes = ReadTune(probe, window);

        for (std::size_t i = 0; i < notes.size(); ++i) {
            const int direction = notes[i];
            probe.PressKey(Pads[static_cast<std::size_t>(direction)].keysym);
            const auto answerLit = [&](const Frame& f) { return f.LitPad() == direction; };
            WaitForFrame(probe, window, answerLit, "the answer lit");
            const bool last = i + 1 == notes.size();
            WaitForFrame(
                probe, window,
                [&](const Frame& f) { return f.LitPad() < 0 && (last ? f.TitleScreen() : f.WaitsForPlayer()); },
                "the answer judged");
        }
        const auto during = (*counters).allocations.load() - before;
        const auto bytes = (*counters).bytes.load() - bytesBefore;
        (*counters).tracing.store(0);
        std::this_thread::sleep_for(500ms);
        const auto trailing = (*counters).allocations.load() - before - during;

        // The peak memory of the whole round, before the game is ended.
        const auto peak = PeakResidentKib(game.Process().Pid());
        const std::string title = probe.Title(window);
        const bool won = title.find("成功") != std::string::npos;
        std::printf("round_notes %zu\nround_won %d\n", notes.size(), won ? 1 : 0);
        std::printf("round_allocations %llu\nround_allocated_kib %.1f\nallocations_in_next_500ms %llu\n",
                    static_cast<unsigned long long>(during), static_cast<double>(bytes) / 1024.0,
                    static_cast<unsigned long long>(trailing));
        if (peak) std::printf("vm_hwm_kib %ld\n", *peak);
        return won ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_round_malloc_probe: %s\n", e.what());
        return 1;
    }
}
