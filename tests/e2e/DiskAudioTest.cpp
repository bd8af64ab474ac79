// The burst finder on a stream made here, so a sound failure can be trusted to
// be the game's.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "tests/e2e/DiskAudio.h"

namespace pellamo::e2e {
namespace {

constexpr double Rate = 44100;

void AppendSilence(std::vector<std::int16_t>& samples, double seconds) {
    samples.insert(samples.end(), static_cast<std::size_t>(seconds * Rate), 0);
}

// The peak of 9000 is far above the threshold of 200 used below, so only samples near a zero
// crossing are quiet.
void AppendTone(std::vector<std::int16_t>& samples, double hz, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * Rate);
    for (std::size_t i = 0; i < frames; ++i)
        samples.push_back(static_cast<std::int16_t>(9000 * std::sin(2 * std::numbers::pi * hz * i / Rate)));
}

TEST(DiskAudioTest, FindsEachToneItsFrequencyAndTheSilenceBetween) {
    std::vector<std::int16_t> samples;
    AppendSilence(samples, 0.1);
    AppendTone(samples, 300, 0.15);
    AppendSilence(samples, 0.3);
    AppendTone(samples, 1200, 0.2);
    AppendSilence(samples, 0.05);

    // Half a cycle at 300 Hz is 73.5 frames, so the quiet samples inside a tone never reach the
    // 441 frames that end a burst. The silence of 0.3 s, 13230 frames, does.
    const auto bursts = FindToneBursts(samples, 200, 441);
    ASSERT_EQ(bursts.size(), 2u);
    // One crossing more or less over 0.15 s moves the result by about 3.3 Hz, well within the 10
    // allowed.
    EXPECT_NEAR(bursts[0].FrequencyHz(Rate), 300, 10);
    EXPECT_NEAR(bursts[1].FrequencyHz(Rate), 1200, 20);
    EXPECT_NEAR(static_cast<double>(bursts[0].frameCount), 0.15 * Rate, 0.005 * Rate);
    const double gap = static_cast<double>(bursts[1].firstFrame - bursts[0].EndFrame());
    EXPECT_NEAR(gap, 0.3 * Rate, 0.005 * Rate);
}

}  // namespace
}  // namespace pellamo::e2e
