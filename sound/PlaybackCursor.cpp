/*
 * Walks a borrowed sample buffer byte by byte: Start sets the pointer, Fill advances it, and Stop
 * or the end clears it, all under one mutex.
 */
#include "sound/PlaybackCursor.h"

#include <algorithm>
#include <cstring>

namespace pellamo::sound {

void PlaybackCursor::Start(const std::vector<std::int16_t>& samples) {
    const std::lock_guard lock(mutex_);
    playing_ = reinterpret_cast<const std::uint8_t*>(samples.data());
    playingBytes_ = samples.size() * sizeof(std::int16_t);
    position_ = 0;
    // An empty sound counts as finished at once, without waiting for a Fill.
    finished_.store(playingBytes_ == 0);
}

void PlaybackCursor::Stop() {
    const std::lock_guard lock(mutex_);
    playing_ = nullptr;
    finished_.store(true);
}

bool PlaybackCursor::Fill(std::uint8_t* stream, std::size_t bytes) {
    const std::lock_guard lock(mutex_);
    std::size_t copied = 0;
    if (playing_ != nullptr) {
        // With 1000 bytes left and 2048 asked for, 1000 are copied and 1048 zeroed below.
        copied = std::min(bytes, playingBytes_ - position_);
        std::memcpy(stream, playing_ + position_, copied);
        position_ += copied;
        if (position_ == playingBytes_) {
            playing_ = nullptr;
            finished_.store(true);
        }
    }
    // Signed 16-bit silence is all zeros.
    std::memset(stream + copied, 0, bytes - copied);
    return copied > 0;
}

}  // namespace pellamo::sound
