// The decoded-sound cache: an unchanged file is played again without being
// decoded again, and any change to it is heard at the very next play. The
// cache reads a file only to decode it, so the reads the kernel reports count
// the decodes.
#include <filesystem>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "sound/FallbackTone.h"
#include "sound/MixerFormat.h"
#include "sound/PadSounds.h"
#include "sound/tests/AudioTestSupport.h"
#include "sound/tests/PadFileReads.h"
#include "sound/tools/WaveWriter.h"

namespace pellamo::sound::testing {
namespace {

namespace fs = std::filesystem;

constexpr TestTone FirstTone{20, 4000};
// As long as the first, so that only its content and time tell it apart.
constexpr TestTone EditedTone{45, 4000};

struct ChangeCase {
    const char* name;
    std::function<void()> change;
    // The tone of the second play; nothing for the fallback tone.
    std::optional<TestTone> heard;
    unsigned decodes;
};

void PrintTo(const ChangeCase& changeCase, std::ostream* out) { *out << changeCase.name; }

std::string PrintChangeCase(const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; }

const ChangeCase ChangeCases[] = {
    {"Unchanged", [] {}, FirstTone, 0},
    // Rewritten in place: same inode, same size, only the time and content differ.
    {"EditedInPlace", [] { WriteToneFile(FirstPadFile, EditedTone); }, EditedTone, 1},
    // As `cp -p` does: new content, the old modification time put back.
    {"EditedWithItsTimeKept",
     [] {
         const fs::file_time_type kept = fs::last_write_time(FirstPadFile);
         WriteToneFile(FirstPadFile, EditedTone);
         fs::last_write_time(FirstPadFile, kept);
     },
     EditedTone, 1},
    {"ReplacedByRename",
     [] {
         WriteToneFile("new.wav", EditedTone);
         fs::rename("new.wav", FirstPadFile);
     },
     EditedTone, 1},
    {"Deleted", [] { fs::remove(FirstPadFile); }, std::nullopt, 0},
    {"ReplacedByDirectory",
     [] {
         fs::remove(FirstPadFile);
         fs::create_directory(FirstPadFile);
     },
     std::nullopt, 0},
};

class FileChangedBetweenPlays : public DiskAudioTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(FileChangedBetweenPlays, DecodesOnlyWhenChangedAndPlaysTheNewState) {
    WriteToneFile(FirstPadFile, FirstTone);
    PadSounds sounds;
    sounds.OpenDevice();
    ASSERT_TRUE(AudioDeviceOpens());
    FileReads decodes(FirstPadFile);
    sounds.Play(0);
    ASSERT_EQ(decodes.Count(), 1u);

    GetParam().change();
    sounds.Play(0);
    EXPECT_EQ(decodes.Count(), 1u + GetParam().decodes);
    sounds.CloseDevice();

    const std::vector<Segment> segments = OutputSegments();
    ASSERT_EQ(segments.size(), 2u);
    ExpectWholeTone(segments[0], FirstTone);
    if (const std::optional<TestTone>& heard = GetParam().heard) {
        ExpectWholeTone(segments[1], *heard);
    } else {
        EXPECT_TRUE(OutputContainsFallbackTone());
        EXPECT_NEAR(double(segments[1].frames), MixerRate * FallbackToneMilliseconds / 1000.0, 10.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, FileChangedBetweenPlays, ::testing::ValuesIn(ChangeCases), PrintChangeCase);

// The title screen closes the device; the sounds stay decoded for the next round.
// Reopening the disk driver starts its output afresh, so only the second play shows.
TEST_F(DiskAudioTest, CacheOutlivesClosingTheDevice) {
    WriteToneFile(FirstPadFile, FirstTone);
    PadSounds sounds;
    FileReads decodes(FirstPadFile);
    sounds.Play(0);
    sounds.CloseDevice();
    sounds.Play(0);
    EXPECT_EQ(decodes.Count(), 1u);
    sounds.CloseDevice();

    const std::vector<Segment> segments = OutputSegments();
    ASSERT_EQ(segments.size(), 1u);
    ExpectWholeTone(segments[0], FirstTone);
}

// A broken file is not decoded again at every note either, and a fix to it is heard.
TEST_F(DiskAudioTest, BrokenFileIsDecodedOnceUntilItChanges) {
    ASSERT_TRUE(WriteBytes(FirstPadFile, {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 1, 2, 3}));
    PadSounds sounds;
    FileReads decodes(FirstPadFile);
    sounds.Play(0);
    sounds.Play(0);
    EXPECT_EQ(decodes.Count(), 1u);
    WriteToneFile(FirstPadFile, FirstTone);
    sounds.Play(0);
    EXPECT_EQ(decodes.Count(), 2u);
    sounds.CloseDevice();

    const std::vector<Segment> segments = OutputSegments();
    ASSERT_EQ(segments.size(), 3u);
    ExpectWholeTone(segments[2], FirstTone);
}

}  // namespace
}  // namespace pellamo::sound::testing
