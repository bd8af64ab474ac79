// What comes out of the audio device when pads are played, through SDL's disk
// driver: which sound, how much of it, and in what order.
#include <filesystem>

#include <gtest/gtest.h>

#include "sound/FallbackTone.h"
#include "sound/MixerFormat.h"
#include "sound/PadSounds.h"
#include "sound/SoundFile.h"
#include "sound/tests/AudioTestSupport.h"
#include "sound/tests/PadFileReads.h"

namespace pellamo::sound::testing {
namespace {

// Lengths are not multiples of the mixer chunk, so every sound is followed by
// silence before the next chunk and separate sounds show as separate segments.
constexpr TestTone PadTones[4] = {{20, 4000}, {30, 5000}, {42, 6000}, {55, 7000}};

// Each pad's tone under the name the room reads, so that a pad playing
// another's file shows as the wrong tone.
void WriteAllPadFiles() {
    for (int direction = 0; direction < 4; ++direction) WriteToneFile(SoundFileName(direction), PadTones[direction]);
}

class EachDirection : public DiskAudioTest, public ::testing::WithParamInterface<int> {};

TEST_P(EachDirection, SoundsItsOwnFileToTheEnd) {
    WriteAllPadFiles();
    PadSounds sounds;
    sounds.OpenDevice();
    ASSERT_TRUE(AudioDeviceOpens());
    sounds.Play(GetParam());
    sounds.CloseDevice();

    const std::vector<Segment> segments = OutputSegments();
    ASSERT_EQ(segments.size(), 1u);
    ExpectWholeTone(segments[0], PadTones[GetParam()]);
}

std::string DirectionName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"Up", "Right", "Down", "Left"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Pads, EachDirection, ::testing::Values(0, 1, 2, 3), DirectionName);

class UnusableFile : public DiskAudioTest, public ::testing::WithParamInterface<BrokenFileCase> {};

TEST_P(UnusableFile, SoundsTheFallbackTone) {
    GetParam().makeFile();
    PadSounds sounds;
    sounds.Play(0);  // opens the device by itself
    sounds.CloseDevice();

    EXPECT_TRUE(OutputContainsFallbackTone());
    const std::vector<Segment> segments = OutputSegments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_NEAR(double(segments[0].frames), MixerRate * FallbackToneMilliseconds / 1000.0, 10.0);
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableFile, ::testing::ValuesIn(BrokenFileCases()), PrintBrokenFileCase);

TEST_F(DiskAudioTest, DirectionWithoutAFileSoundsTheFallbackTone) {
    WriteAllPadFiles();
    PadSounds sounds;
    sounds.Play(4);
    sounds.CloseDevice();
    EXPECT_TRUE(OutputContainsFallbackTone());
}

TEST_F(DiskAudioTest, SecondPlayStartsAfterTheFirstHasEnded) {
    WriteAllPadFiles();
    PadSounds sounds;
    sounds.OpenDevice();
    sounds.Play(3);
    sounds.Play(1);
    sounds.CloseDevice();

    const std::vector<Segment> segments = OutputSegments();
    ASSERT_EQ(segments.size(), 2u);
    ExpectWholeTone(segments[0], PadTones[3]);
    ExpectWholeTone(segments[1], PadTones[1]);
}

// The player may swap or delete a file while the game runs.
TEST_F(DiskAudioTest, ReadsTheFileAgainAtEachPlay) {
    constexpr TestTone replacement{70, 3000};
    WriteAllPadFiles();
    PadSounds sounds;
    sounds.OpenDevice();
    sounds.Play(0);
    std::filesystem::remove(FirstPadFile);
    sounds.Play(0);
    WriteToneFile(FirstPadFile, replacement);
    sounds.Play(0);
    sounds.CloseDevice();

    const std::vector<Segment> segments = OutputSegments();
    ASSERT_EQ(segments.size(), 3u);
    ExpectWholeTone(segments[0], PadTones[0]);
    EXPECT_TRUE(OutputContainsFallbackTone());
    EXPECT_NEAR(double(segments[1].frames), MixerRate * FallbackToneMilliseconds / 1000.0, 10.0);
    ExpectWholeTone(segments[2], replacement);
}

// The window closes the device on the title screen; playing reopens it.
TEST_F(DiskAudioTest, PlayAfterCloseDeviceOpensItAgain) {
    WriteAllPadFiles();
    PadSounds sounds;
    sounds.OpenDevice();
    sounds.CloseDevice();
    sounds.Play(2);
    EXPECT_TRUE(AudioDeviceIsOpen());
    sounds.CloseDevice();

    const std::vector<Segment> segments = OutputSegments();
    ASSERT_EQ(segments.size(), 1u);
    ExpectWholeTone(segments[0], PadTones[2]);
}

}  // namespace
}  // namespace pellamo::sound::testing
