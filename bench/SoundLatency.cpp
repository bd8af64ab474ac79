// Input to sound: the time from PadSounds::Play(d) until the sound room hands
// the audio device the first buffer that is not silent, plus that buffer's
// length, since the device plays a buffer only after it has the whole of it.
// The buffer is seen through the sound room's output tap (AudioOutputTap.h),
// which runs on SDL's audio thread right after the room's callback has filled it.
//   bench_sound_latency --sounds DIR --plays N
// Run with SDL_AUDIODRIVER=dummy (or disk): both pace the buffers in real time.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>

#include "bench/Args.h"
#include "bench/Stats.h"
#include "sound/MixerFormat.h"
#include "sound/PadSounds.h"
#include "sound/testing/AudioOutputTap.h"

namespace pellamo::bench {
namespace {

using Clock = std::chrono::steady_clock;

std::int64_t NowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// Shared between the bench's thread and SDL's audio thread.
struct BufferWatch {
    std::atomic<bool> waiting{false};
    std::atomic<std::int64_t> firstSoundAt{0};
    std::atomic<int> bufferBytes{0};
};

void WatchFilledBuffer(const void* samples, int length, void* watchPointer) {
    auto& watch = *static_cast<BufferWatch*>(watchPointer);
    watch.bufferBytes.store(length);
    if (!watch.waiting.load()) return;
    const auto* bytes = static_cast<const std::uint8_t*>(samples);
    for (int i = 0; i < length; ++i) {
        if (bytes[i] != 0) {
            watch.firstSoundAt.store(NowNanoseconds());
            watch.waiting.store(false);
            return;
        }
    }
}

}  // namespace
}  // namespace pellamo::bench

int main(int argc, char** argv) {
    using namespace pellamo::bench;
    const std::string soundFolder = Option(argc, argv, "sounds", ".");
    const long plays = NumberOption(argc, argv, "plays", 12);
    if (chdir(soundFolder.c_str()) != 0) {
        std::fprintf(stderr, "bench_sound_latency: cannot enter %s\n", soundFolder.c_str());
        return 2;
    }

    pellamo::sound::PadSounds sounds;
    sounds.OpenDevice();
    // The device opens on the room's own thread; the room stops SDL audio when none opens.
    for (int waited = 0; waited < 2000 && SDL_WasInit(SDL_INIT_AUDIO) == 0; waited += 10) SDL_Delay(10);
    SDL_Delay(100);
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        std::fprintf(stderr, "bench_sound_latency: no audio device: %s\n", SDL_GetError());
        return 1;
    }
    // The room opens the device allowing no changes, so SDL converts for the
    // hardware and the callback's buffers are always in the room's format.
    const int rate = pellamo::sound::MixerRate;
    const int channels = pellamo::sound::MixerChannels;
    const SDL_AudioFormat format = pellamo::sound::MixerSampleFormat;
    BufferWatch watch;
    pellamo::sound::testing::WatchAudioOutput(WatchFilledBuffer, &watch);

    std::vector<double> toFirstBuffer;
    for (long i = 0; i < plays; ++i) {
        // Let the previous sound's last buffer go out, so the next non-silent
        // buffer can only be the new sound's.
        SDL_Delay(40);
        watch.firstSoundAt.store(0);
        const std::int64_t start = NowNanoseconds();
        watch.waiting.store(true);
        sounds.Play(static_cast<int>(i % 4));
        watch.waiting.store(false);
        const std::int64_t heard = watch.firstSoundAt.load();
        if (heard == 0) {
            std::fprintf(stderr, "bench_sound_latency: play %ld reached the device silent\n", i);
            return 1;
        }
        toFirstBuffer.push_back(static_cast<double>(heard - start) / 1e6);
    }
    pellamo::sound::testing::WatchAudioOutput(nullptr, nullptr);

    const int bytesPerFrame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
    const int bufferFrames = bytesPerFrame > 0 ? watch.bufferBytes.load() / bytesPerFrame : 0;
    const double bufferMs = rate > 0 ? 1000.0 * bufferFrames / rate : 0.0;
    const double chunkMs = 1000.0 * pellamo::sound::MixerChunkFrames / pellamo::sound::MixerRate;
    std::printf("audio_driver %s\n", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "none");
    std::printf("device_rate %d\ndevice_channels %d\nbuffer_frames %d\nrequested_chunk_frames %d\n", rate, channels,
                bufferFrames, pellamo::sound::MixerChunkFrames);
    std::printf("buffer_ms %.3f\nrequested_chunk_ms %.3f\n", bufferMs, chunkMs);
    std::printf("plays %zu\nplay_to_first_buffer_median_ms %.3f\nplay_to_first_buffer_min_ms %.3f\n",
                toFirstBuffer.size(), Median(toFirstBuffer), Smallest(toFirstBuffer));
    std::printf("play_to_first_buffer_max_ms %.3f\n", Largest(toFirstBuffer));
    std::printf("input_to_sound_median_ms %.3f\n", Median(toFirstBuffer) + bufferMs);
    return 0;
}
