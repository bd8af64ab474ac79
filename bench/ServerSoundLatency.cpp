// Input to sound through a real sound server: the time from PadSounds::Play(d)
// until the note's first sample comes out of the null sink's monitor. The
// bench starts the server itself (as the tests do), reads the monitor through
// pacat on a pipe and times each piece as it arrives; a note's first sample
// came out that many frames before the end of the piece it is in.
//   bench_server_sound_latency --server pulseaudio|pipewire [--driver NAME] [--step FRAMES] --plays N
// --step forces PipeWire's graph to run in steps of that many frames, as a
// Bluetooth headset does (clock.force-quantum); the plays are then spaced by
// four of those steps more, so each note is heard before the next is played.
// The pads sound square waves of 60 ms written by the bench, loud from their
// first sample, so that the first sample heard is the note's first.
// The figure includes the server's own way to the monitor, as a player's
// includes the way to the speaker; it starts at Play, as the dummy-driver
// bench does.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/Args.h"
#include "bench/Stats.h"
#include "sound/MixerFormat.h"
#include "sound/PadSounds.h"
#include "sound/SoundFile.h"
#include "sound/tools/WaveWriter.h"
#include "tests/support/Polling.h"
#include "tests/support/SoundServer.h"
#include "tests/support/TempFolder.h"

namespace pellamo::bench {
namespace {

using Clock = std::chrono::steady_clock;
using testsupport::SoundServer;

constexpr int Loud = 200;
// A note starts after at least this much quiet.
constexpr int QuietFramesBeforeNote = sound::MixerRate / 50;

// Reads the monitor's frames from the pipe and notes when each note began.
class MonitorWatch {
public:
    explicit MonitorWatch(int pipe) : pipe_(pipe), thread_([this] { Read(); }) {}
    ~MonitorWatch() {
        stop_.store(true);
        thread_.join();
    }
    // True once the monitor has sent anything: a new recording may take a
    // moment to start flowing, and what plays before that is not heard.
    bool Flowing() const { return flowing_.load(); }
    std::vector<Clock::time_point> Onsets() {
        const std::lock_guard lock(mutex_);
        return onsets_;
    }

private:
    void Read() {
        std::vector<std::int16_t> piece(4096 * 2);
        int quiet = QuietFramesBeforeNote;
        while (!stop_.load()) {
            const ssize_t got = ::read(pipe_, piece.data(), piece.size() * sizeof(std::int16_t));
            const Clock::time_point now = Clock::now();
            if (got <= 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            flowing_.store(true);
            const std::size_t frames = static_cast<std::size_t>(got) / 4;
            for (std::size_t i = 0; i < frames; ++i) {
                if (std::abs(piece[2 * i]) < Loud) {
                    ++quiet;
                    continue;
                }
                if (quiet >= QuietFramesBeforeNote) {
                    const auto before = std::chrono::duration<double>(double(frames - i) / sound::MixerRate);
                    const std::lock_guard lock(mutex_);
                    onsets_.push_back(now - std::chrono::duration_cast<Clock::duration>(before));
                }
                quiet = 0;
            }
        }
    }

    int pipe_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> flowing_{false};
    std::mutex mutex_;
    std::vector<Clock::time_point> onsets_;
    std::thread thread_;
};

}  // namespace
}  // namespace pellamo::bench

int main(int argc, char** argv) {
    using namespace pellamo::bench;
    const std::string serverName = Option(argc, argv, "server", "pulseaudio");
    const std::string driver = Option(argc, argv, "driver", "");
    const long plays = NumberOption(argc, argv, "plays", 24);
    const long step = NumberOption(argc, argv, "step", 0);
    const auto kind = serverName == "pipewire" ? pellamo::testsupport::SoundServerKind::PipeWire
                                               : pellamo::testsupport::SoundServerKind::PulseAudio;

    SoundServer server(kind);
    if (step != 0) server.ForceStep(static_cast<int>(step));
    for (const auto& [name, value] : server.ClientEnvironment()) ::setenv(name.c_str(), value.c_str(), 1);
    if (driver.empty()) {
        ::unsetenv("SDL_AUDIODRIVER");
    } else {
        ::setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    }

    // The monitor through a pipe, read as it comes.
    pellamo::testsupport::TempFolder folder("pellamo-bench-server");
    const std::filesystem::path fifo = folder / "monitor";
    if (::mkfifo(fifo.c_str(), 0600) != 0) return 2;
    const int pipe = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const pellamo::testsupport::MonitorStreams monitor(server, SoundServer::FirstSink, fifo);
    MonitorWatch watch(pipe);
    if (!pellamo::testsupport::PollUntil([&] { return watch.Flowing(); }, pellamo::testsupport::LongWait)) {
        std::fprintf(stderr, "bench_server_sound_latency: nothing came from the monitor\n");
        return 1;
    }

    if (::chdir(folder.Path().c_str()) != 0) return 2;
    for (int direction = 0; direction < 4; ++direction) {
        std::vector<std::int16_t> square(2646);
        for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / (20 + 10 * direction)) % 2 == 0 ? 8000 : -8000;
        if (!pellamo::sound::WriteBytes(pellamo::sound::SoundFileName(direction),
                                        pellamo::sound::EncodeMonoWave(square, pellamo::sound::MixerRate)))
            return 2;
    }
    // Each play's note must be heard before the next play: PipeWire takes a
    // few of its steps to the monitor, over half a second at its longest step.
    const auto spacing = std::chrono::milliseconds(150 + 4 * 1000 * step / 48000);
    std::vector<Clock::time_point> started;
    {
        pellamo::sound::PadSounds sounds;
        sounds.OpenDevice();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (long i = 0; i < plays; ++i) {
            started.push_back(Clock::now());
            sounds.Play(static_cast<int>(i % 4));
            std::this_thread::sleep_for(spacing);
        }
        std::this_thread::sleep_for(spacing + std::chrono::milliseconds(150));
    }
    // Each play's note is the first to begin after it, before the next play.
    const std::vector<Clock::time_point> onsets = watch.Onsets();
    std::vector<double> latency;
    for (std::size_t i = 0; i < started.size(); ++i) {
        const Clock::time_point next = i + 1 < started.size() ? started[i + 1] : Clock::time_point::max();
        for (const Clock::time_point onset : onsets) {
            if (onset >= started[i] && onset < next) {
                latency.push_back(std::chrono::duration<double, std::milli>(onset - started[i]).count());
                break;
            }
        }
    }
    if (latency.size() != started.size()) {
        std::fprintf(stderr, "bench_server_sound_latency: heard %zu of %zu notes\n", latency.size(), started.size());
        return 1;
    }
    std::printf("server %s\ndriver %s\nstep %ld\nplays %zu\n", serverName.c_str(),
                driver.empty() ? "default" : driver.c_str(), step, latency.size());
    std::printf("input_to_sound_median_ms %.3f\ninput_to_sound_max_ms %.3f\n", Median(latency), Largest(latency));
    ::close(pipe);
    return 0;
}
