// Reading what SDL's disk audio driver wrote: raw samples with no header.
// Assumed format, checked by the sound tests: signed 16-bit little-endian,
// two interleaved channels (the game mixes S16 stereo), at the game's mixing rate.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace pellamo::e2e {

struct StereoSamples {
    std::vector<std::int16_t> left;
    std::vector<std::int16_t> right;
    bool wholeFrames = true;  // the byte count was a multiple of one stereo frame
};

StereoSamples ReadStereoS16(const std::filesystem::path& file);

// One stretch of sound between silences, in frames of the output stream.
struct ToneBurst {
    std::size_t firstFrame = 0;
    std::size_t frameCount = 0;
    // Sign changes between loud samples: two per cycle of a tone.
    std::size_t zeroCrossings = 0;

    std::size_t EndFrame() const { return firstFrame + frameCount; }
    double FrequencyHz(double sampleRate) const;
};

// Loud means |sample| above the threshold; a burst ends after quietFramesToEnd
// frames in a row that are not loud.
std::vector<ToneBurst> FindToneBursts(const std::vector<std::int16_t>& samples, int threshold,
                                      std::size_t quietFramesToEnd);

// Whether a measured frequency or length lies within a fraction of the target.
inline bool Within(double value, double target, double fraction) {
    return std::abs(value - target) <= target * fraction;
}

}  // namespace pellamo::e2e
