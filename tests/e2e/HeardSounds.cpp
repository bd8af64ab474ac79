#include "tests/e2e/HeardSounds.h"

#include <gtest/gtest.h>

#include <string>

#include "sound/FallbackTone.h"
#include "sound/MixerFormat.h"
#include "tests/e2e/DiskAudio.h"
#include "tests/e2e/WavFile.h"

namespace pellamo::e2e {
namespace {

constexpr int LoudThreshold = 200;
// 10 ms of quiet ends a sound; a tone never dwells near zero that long.
constexpr double QuietToEndSeconds = 0.010;
constexpr double OneMillisecond = 0.001;

}  // namespace

void ExpectHeard(const std::vector<std::int16_t>& recording, const ExpectedSounds& expected) {
    constexpr double rate = sound::MixerRate;
    const auto bursts = FindToneBursts(recording, LoudThreshold, static_cast<std::size_t>(QuietToEndSeconds * rate));
    ASSERT_EQ(bursts.size(), expected.pads.size())
        << "heard " << bursts.size() << " sounds for " << expected.pads.size() << " played";
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        const Direction pad = expected.pads[i];
        const double pitch = bursts[i].FrequencyHz(rate);
        const double seconds = bursts[i].frameCount / rate;
        SCOPED_TRACE("sound " + std::to_string(i) + " (" + Name(pad) + "): " + std::to_string(pitch) + " Hz for " +
                     std::to_string(seconds) + " s");
        if (pad == expected.brokenPad) {
            EXPECT_TRUE(Within(pitch, sound::FallbackToneHertz, 0.05)) << "not the fallback tone";
            EXPECT_TRUE(Within(seconds, sound::FallbackToneMilliseconds / 1000.0, 0.10))
                << "not the fallback tone's length";
        } else {
            EXPECT_TRUE(Within(pitch, PadToneHz[static_cast<std::size_t>(Index(pad))], 0.05)) << "not its pad's tone";
            EXPECT_NEAR(seconds, expected.toneSeconds, OneMillisecond) << "not the whole file";
        }
    }
}

}  // namespace pellamo::e2e
