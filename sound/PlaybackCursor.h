// The sound the device's callback is reading, shared between the window's
// thread, which starts and stops it, and the audio thread, which copies it out
// buffer by buffer. The lock is held only while samples are copied, never while
// anything waits on the sound server, so the window's thread never waits long.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace pellamo::sound {

class PlaybackCursor {
public:
    // Plays samples from their start, replacing any sound playing. They must
    // stay alive until Finished() or Stop().
    void Start(const std::vector<std::int16_t>& samples);
    // Drops the sound playing, if any: once this returns the callback no
    // longer reads it.
    void Stop();
    // True once the last sample has been copied out, or when nothing plays.
    bool Finished() const { return finished_.load(); }
    // Copies the next bytes of the sound into stream, silence after its end;
    // true when any of them were the sound's.
    bool Fill(std::uint8_t* stream, std::size_t bytes);

private:
    std::mutex mutex_;
    const std::uint8_t* playing_ = nullptr;
    std::size_t playingBytes_ = 0;
    std::size_t position_ = 0;
    std::atomic<bool> finished_{true};
};

}  // namespace pellamo::sound
