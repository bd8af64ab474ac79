#include "sound/FallbackTone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sound/MixerFormat.h"

namespace pellamo::sound {

namespace {

// Soft and low, so that it is heard as "no sound file" and not as a fifth pad.
constexpr double Amplitude = 0.2 * 32767.0;
// Ramps at both ends keep the tone from clicking.
constexpr int FadeFrames = MixerRate / 100;

std::vector<std::int16_t> MakeTone() {
    constexpr int frames = MixerRate * FallbackToneMilliseconds / 1000;
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(frames) * MixerChannels);
    for (int i = 0; i < frames; ++i) {
        const double fade = std::min({1.0, double(i) / FadeFrames, double(frames - 1 - i) / FadeFrames});
        const double phase = 2.0 * std::numbers::pi * FallbackToneHertz * i / MixerRate;
        const auto value = static_cast<std::int16_t>(std::lround(Amplitude * fade * std::sin(phase)));
        samples.insert(samples.end(), MixerChannels, value);
    }
    return samples;
}

}  // namespace

const std::vector<std::int16_t>& FallbackTone() {
    static const std::vector<std::int16_t> tone = MakeTone();
    return tone;
}

}  // namespace pellamo::sound
