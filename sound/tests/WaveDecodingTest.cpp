// Decoding needs no device: broken files give nothing, good ones their whole
// length converted to the device's stereo at 44100 Hz.
#include <gtest/gtest.h>

#include "sound/MixerFormat.h"
#include "sound/SoundFile.h"
#include "sound/WaveDecoding.h"
#include "sound/tests/AudioTestSupport.h"
#include "sound/tools/WaveWriter.h"

namespace pellamo::sound::testing {
namespace {

class DecodeBrokenFile : public ::testing::TestWithParam<BrokenFileCase> {
protected:
    testsupport::TempWorkingFolder folder_{"pellamo-sound"};
};

TEST_P(DecodeBrokenFile, GivesNothing) {
    GetParam().makeFile();
    EXPECT_EQ(DecodeWave(SoundFile(FirstPadFile.c_str()).ReadAll()), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Files, DecodeBrokenFile, ::testing::ValuesIn(BrokenFileCases()), PrintBrokenFileCase);

// The edges of what the game plays: the slowest rate for the longest time,
// the most channels, the fastest rate.
TEST(DecodeWave, DecodesFilesAtTheBoundsOfWhatItPlays) {
    const struct {
        const char* label;
        WaveLayout layout;
        int frames;
    } cases[] = {
        {"ten seconds at 8 kHz", {1, 1, 8000, 16}, 8000 * 10},
        {"eight channels", {1, 8, 44100, 16}, 4410},
        {"192 kHz", {1, 2, 192000, 16}, 19200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::size_t dataBytes = static_cast<std::size_t>(c.frames) * c.layout.channels * 2;
        std::vector<std::uint8_t> data(dataBytes);
        for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 37);
        const auto samples = DecodeWave(EncodeWave(c.layout, data));
        ASSERT_TRUE(samples.has_value());
        const double seconds = double(c.frames) / c.layout.sampleRate;
        EXPECT_NEAR(double(samples->size() / MixerChannels) / MixerRate, seconds, 0.01);
    }
}

TEST(DecodeWave, LastsAsLongAsTheSamples) {
    const testsupport::TempWorkingFolder folder{"pellamo-sound"};
    const struct {
        int frames;
        std::uint32_t milliseconds;
    } cases[] = {{441, 10}, {11025, 250}, {44100 * 3, 3000}};
    for (const auto& c : cases) {
        WriteToneFile(FirstPadFile, {30, c.frames});
        const auto samples = DecodeWave(SoundFile(FirstPadFile.c_str()).ReadAll());
        ASSERT_TRUE(samples.has_value()) << c.frames << " frames";
        EXPECT_EQ(samples->size(), static_cast<std::size_t>(c.frames) * MixerChannels);
        EXPECT_EQ(SamplesMilliseconds(*samples), c.milliseconds) << c.frames << " frames";
    }
}

// Mono at the device rate: each sample goes unchanged to both channels.
TEST(DecodeWave, CopiesMonoToBothChannels) {
    const std::vector<std::int16_t> mono = SquareWave({7, 1000});
    const auto samples = DecodeWave(EncodeMonoWave(mono, MixerRate));
    ASSERT_TRUE(samples.has_value());
    ASSERT_EQ(samples->size(), mono.size() * MixerChannels);
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        ASSERT_EQ((*samples)[frame * 2], mono[frame]) << frame;
        ASSERT_EQ((*samples)[frame * 2 + 1], mono[frame]) << frame;
    }
}

// Other rates are resampled once, so a file keeps its length and its pitch.
TEST(DecodeWave, ResamplesOtherRatesToTheDeviceRate) {
    for (const int rate : {22050, 48000, 8000}) {
        SCOPED_TRACE(rate);
        const std::vector<std::int16_t> mono = SquareWave({rate / 200, rate / 2});  // half a second at 100 Hz
        const auto samples = DecodeWave(EncodeMonoWave(mono, rate));
        ASSERT_TRUE(samples.has_value());
        const double frames = double(samples->size()) / MixerChannels;
        EXPECT_NEAR(frames, MixerRate / 2.0, MixerRate * 0.01);
        std::size_t upwardCrossings = 0;
        for (std::size_t i = 2; i < samples->size(); i += 2)
            upwardCrossings += (*samples)[i - 2] < 0 && (*samples)[i] >= 0;
        EXPECT_NEAR(double(upwardCrossings), 50.0, 2.0);
    }
}

}  // namespace
}  // namespace pellamo::sound::testing
