// What a save killed part-way leaves behind is cleared at the next start, and
// only that: a player's own files, whatever their names, and the temporary
// of a save still in progress stay.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "records/Records.h"
#include "records/tests/RecordTestFiles.h"

namespace pellamo::records {
namespace {

void Load(const std::filesystem::path& folder) {
    std::int16_t best = 0;
    std::uint8_t speed = 0;
    LoadRecords(best, speed, folder);
}

TEST(LeftoverTemporaries, TheGamesOwnAreRemovedAtTheNextStart) {
    TempFolder folder;
    for (const char* name :
         {".rec.bin.pellamo-save-Ab3xY9", ".speed.bin.pellamo-save-000000", ".speed.bin.pellamo-save-zzzzzz"}) {
        WriteBytes(folder / name, {});
    }
    WriteBytes(folder / ".rec.bin.pellamo-save-Q1w2E3", {0x05, 0x00, 0x01});

    Load(folder.Path());

    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{BestFileName, SpeedFileName}));
}

// Names close to the pattern but not of it, and things of other kinds that
// took a name of the pattern.
TEST(LeftoverTemporaries, APlayersFilesStay) {
    TempFolder folder;
    const std::vector<std::string> playersFiles = {
        "rec.bin.backup",  // the pattern of older versions: could be anyone's
        "speed.bin.Ab3xY9",
        ".rec.bin.pellamo-save-Ab3xY",    // too short
        ".rec.bin.pellamo-save-Ab3xY9Z",  // too long
        ".rec.bin.pellamo-save-Ab3.Y9",   // not letters and digits
        ".notes.pellamo-save-Ab3xY9",     // not a record's
        "rec.bin.pellamo-save-Ab3xY9",    // no leading dot
    };
    for (const auto& name : playersFiles) {
        WriteBytes(folder / name, {0x01});
    }
    std::filesystem::create_directory(folder / ".rec.bin.pellamo-save-Folder");
    WriteBytes(folder / "target", {0x02});
    std::filesystem::create_symlink("target", folder / ".speed.bin.pellamo-save-Link00");

    Load(folder.Path());

    std::vector<std::string> expected = playersFiles;
    expected.insert(expected.end(), {".rec.bin.pellamo-save-Folder", ".speed.bin.pellamo-save-Link00", BestFileName,
                                     SpeedFileName, "target"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(folder.Path()), expected);
    EXPECT_EQ(testsupport::ReadBytes(folder / "target"), Bytes{0x02});
}

// Another copy of the game (another session sharing the folder) may be in
// the middle of a save: its temporary is locked and must survive.
TEST(LeftoverTemporaries, ASaveInProgressKeepsItsTemporary) {
    TempFolder folder;
    const std::filesystem::path inUse = folder / ".rec.bin.pellamo-save-InUse1";
    WriteBytes(inUse, {});
    const int held = ::open(inUse.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    // flock locks belong to the open file, so the load, in this same process,
    // still finds it held.
    Load(folder.Path());

    EXPECT_TRUE(std::filesystem::exists(inUse));
    ::close(held);
    Load(folder.Path());
    EXPECT_FALSE(std::filesystem::exists(inUse));
}

}  // namespace
}  // namespace pellamo::records
