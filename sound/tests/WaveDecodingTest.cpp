// Timing a sound for silent mode needs no device: the length of good files,
// nothing for broken ones.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "SoundFile.h"
#include "WaveDecoding.h"

namespace pellamo::sound::testing {
namespace {

class WaveMillisecondsOfBrokenFile : public ::testing::TestWithParam<BrokenFileCase> {
protected:
    ScratchFolder folder_;
};

TEST_P(WaveMillisecondsOfBrokenFile, IsNothing) {
    GetParam().makeFile();
    EXPECT_EQ(WaveMilliseconds(ReadSoundFile("1.wav")), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Files, WaveMillisecondsOfBrokenFile, ::testing::ValuesIn(BrokenFileCases()),
                         PrintBrokenFileCase);

TEST(WaveMilliseconds, IsTheLengthOfTheSamples) {
    const ScratchFolder folder;
    const struct {
        int frames;
        std::uint32_t milliseconds;
    } cases[] = {{441, 10}, {11025, 250}, {44100 * 3, 3000}};
    for (const auto& c : cases) {
        WriteToneFile("1.wav", {30, c.frames});
        EXPECT_EQ(WaveMilliseconds(ReadSoundFile("1.wav")), c.milliseconds) << c.frames << " frames";
    }
}

}  // namespace
}  // namespace pellamo::sound::testing
