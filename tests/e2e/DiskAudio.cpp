/*
 * Splits raw stereo bytes into two channels and finds the stretches of sound in a channel's
 * samples. Either vector from ReadStereoS16 can go to FindToneBursts, whose bursts carry the
 * crossing count and length that FrequencyHz turns into a pitch.
 */
#include "tests/e2e/DiskAudio.h"

#include <cstdlib>

#include "tests/support/FileBytes.h"

namespace pellamo::e2e {

StereoSamples ReadStereoS16(const std::filesystem::path& file) {
    StereoSamples samples;
    const auto bytes = testsupport::ReadBytesIfAny(file).value_or(std::vector<std::uint8_t>{});
    samples.wholeFrames = bytes.size() % 4 == 0;
    // i + 3 keeps a cut-off last frame out: 10 bytes give two frames, and wholeFrames is false.
    for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
        samples.left.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
        samples.right.push_back(static_cast<std::int16_t>(bytes[i + 2] | (bytes[i + 3] << 8)));
    }
    return samples;
}

double ToneBurst::FrequencyHz(double sampleRate) const {
    if (frameCount == 0) return 0.0;
    // For example, 90 crossings in 6615 frames at 44100 Hz are 45 cycles in 0.15 s, so 300 Hz.
    return static_cast<double>(zeroCrossings) / 2.0 * sampleRate / static_cast<double>(frameCount);
}

std::vector<ToneBurst> FindToneBursts(const std::vector<std::int16_t>& samples, int threshold,
                                      std::size_t quietFramesToEnd) {
    std::vector<ToneBurst> bursts;
    bool inBurst = false;
    std::size_t lastLoud = 0;
    int sign = 0;
    auto close = [&] {
        // The quiet tail is left out: the length runs up to and including the last loud frame.
        bursts.back().frameCount = lastLoud + 1 - bursts.back().firstFrame;
        inBurst = false;
    };
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int value = samples[i];
        const bool loud = std::abs(value) > threshold;
        if (!inBurst) {
            if (!loud) continue;
            bursts.push_back({i, 0, 0});
            inBurst = true;
            sign = value > 0 ? 1 : -1;
        }
        if (loud) lastLoud = i;
        if (i - lastLoud >= quietFramesToEnd) {
            close();
            continue;
        }
        // Only loud samples decide the sign, so quiet wobbles never count as a crossing.
        if (loud) {
            const int newSign = value > 0 ? 1 : -1;
            if (newSign != sign) ++bursts.back().zeroCrossings;
            sign = newSign;
        }
    }
    if (inBurst) close();
    return bursts;
}

}  // namespace pellamo::e2e
