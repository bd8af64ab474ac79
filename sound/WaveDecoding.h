// Turning the bytes of a pad sound file into something to play or to time.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct Mix_Chunk;

namespace pellamo::sound {

// A chunk in the open mixer's format, or nullptr when the bytes are not a WAV
// file SDL can decode completely or hold no samples. Free it with Mix_FreeChunk.
Mix_Chunk* DecodeWaveForMixer(const std::vector<std::uint8_t>& bytes);

// How long the WAV would sound, for silent mode; nothing when it cannot be
// decoded or holds no samples. Needs no audio device.
std::optional<std::uint32_t> WaveMilliseconds(const std::vector<std::uint8_t>& bytes);

}  // namespace pellamo::sound
