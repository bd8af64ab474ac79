// The tone that sounds in place of a pad file that is missing or unusable.
#pragma once

#include <cstdint>
#include <vector>

namespace pellamo::sound {

inline constexpr int FallbackToneMilliseconds = 200;
inline constexpr double FallbackToneHertz = 220.0;

// Interleaved stereo 16-bit samples in the mixer's format, built on first use
// and kept for the life of the program.
const std::vector<std::int16_t>& FallbackTone();

}  // namespace pellamo::sound
