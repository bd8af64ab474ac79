// SaveBest and SaveSpeed: exact bytes, whole replacement of whatever file was
// there, no temporary files left behind, and sensible permissions.
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include <gtest/gtest.h>

#include "records/Records.h"
#include "records/tests/RecordTestFiles.h"
#include "records/tests/UnprivilegedRun.h"

namespace pellamo::records {
namespace {

// What the folder holds before a save: nothing, an empty file, a normal
// record, or a long file that only a save may cut down.
const std::optional<Bytes> FormerContents[] = {
    std::nullopt,
    Bytes{},
    Bytes{0x11, 0x22, 0x33},
    Bytes{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE},
};

// `expected` is the whole file: the value in two's complement, low byte first, then a zero spare
// byte. For example, -300 is 0xFED4 and so becomes D4 FE 00.
struct BestCase {
    std::int16_t best;
    Bytes expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as BestCase. Without it a failing case would be shown as a raw byte dump.
void PrintTo(const BestCase& c, std::ostream* out) { *out << "best " << c.best; }

class SaveBestBytes : public ::testing::TestWithParam<BestCase> {};

TEST_P(SaveBestBytes, WritesExactlyThreeBytesOverAnyFormerFile) {
    const BestCase& c = GetParam();
    for (const auto& former : FormerContents) {
        SCOPED_TRACE(former ? std::to_string(former->size()) + " former bytes" : "no former file");
        TempFolder folder;
        if (former) {
            WriteBytes(folder / BestFileName, *former);
        }

        SaveBest(c.best, folder.Path());

        EXPECT_EQ(ReadBytes(folder / BestFileName), c.expected);
        EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{BestFileName});
        // The start value 0x5A5A is not in the table, so a load that left the variable untouched
        // would fail the check below. The load also has to come after the NamesIn check: speed.bin
        // does not exist yet, and LoadRecords creates a missing record, which would add a second
        // name to the folder.
        std::int16_t loaded = 0x5A5A;
        std::uint8_t speed = 0;
        LoadRecords(loaded, speed, folder.Path());
        EXPECT_EQ(loaded, c.best);
    }
}

// The values sit on the edges of the encoding. 255 to 256 moves from the low byte into the high
// one (FF 00, then 00 01), 500 is 0x01F4 and gives F4 01, and -1 and -32768 (0x8000, stored as 00
// 80) show that the sign bit lands in the second byte and never spills into the spare.
INSTANTIATE_TEST_SUITE_P(Table, SaveBestBytes,
                         ::testing::Values(BestCase{0, {0x00, 0x00, 0x00}}, BestCase{1, {0x01, 0x00, 0x00}},
                                           BestCase{255, {0xFF, 0x00, 0x00}}, BestCase{256, {0x00, 0x01, 0x00}},
                                           BestCase{500, {0xF4, 0x01, 0x00}}, BestCase{501, {0xF5, 0x01, 0x00}},
                                           BestCase{-1, {0xFF, 0xFF, 0x00}}, BestCase{-300, {0xD4, 0xFE, 0x00}},
                                           BestCase{32767, {0xFF, 0x7F, 0x00}}, BestCase{-32768, {0x00, 0x80, 0x00}}));

TEST(SaveSpeed, WritesExactlyThreeBytesOverAnyFormerFile) {
    const std::uint8_t speeds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 255};
    for (const std::uint8_t value : speeds) {
        for (const auto& former : FormerContents) {
            // The speed is widened to int because a stream prints a std::uint8_t as a character. A
            // missing file and an empty one both read "0 former bytes" here.
            SCOPED_TRACE(::testing::Message()
                         << "speed " << int{value} << ", " << (former ? former->size() : 0) << " former bytes");
            TempFolder folder;
            if (former) {
                WriteBytes(folder / SpeedFileName, *former);
            }

            SaveSpeed(value, folder.Path());

            EXPECT_EQ(ReadBytes(folder / SpeedFileName), (Bytes{value, 0x00, 0x00}));
            EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{SpeedFileName});
        }
    }
}

TEST(SaveRecords, EachSaveTouchesOnlyItsOwnFile) {
    TempFolder folder;
    const Bytes oldRec{0x07, 0x00, 0x00};
    const Bytes oldSpeed{0x05, 0x00, 0x00};
    WriteBytes(folder / BestFileName, oldRec);
    WriteBytes(folder / SpeedFileName, oldSpeed);

    // Each save changes its value (7 to 8, then 5 to 6), so a write to the wrong file cannot pass
    // unnoticed. The speed is checked between the two saves, while it must still hold the old
    // bytes.
    SaveBest(8, folder.Path());
    EXPECT_EQ(ReadBytes(folder / SpeedFileName), oldSpeed);
    SaveSpeed(6, folder.Path());
    EXPECT_EQ(ReadBytes(folder / BestFileName), (Bytes{0x08, 0x00, 0x00}));
    EXPECT_EQ(ReadBytes(folder / SpeedFileName), (Bytes{0x06, 0x00, 0x00}));
}

// Restores the process umask, which the mode cases change.
class SaveRecordsMode : public ::testing::Test {
protected:
    void TearDown() override { ::umask(savedUmask_); }
    // umask() can only report the old mask by setting a new one, so this initializer does both.
    // GoogleTest builds a new fixture for each test, so every case starts at 022 and TearDown puts
    // the caller's mask back.
    mode_t savedUmask_ = ::umask(022);
};

mode_t ModeOf(const std::filesystem::path& file) {
    struct stat info = {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    // Keeps the permission, set-id and sticky bits and drops the file type, so that a regular file
    // compares equal to plain 0644.
    return info.st_mode & 07777;
}

TEST_F(SaveRecordsMode, NewFilesFollowTheUmaskAndExistingFilesKeepTheirMode) {
    struct ModeCase {
        std::optional<mode_t> existingMode;
        mode_t umaskValue;
        mode_t expectedMode;
    };
    // A new file gets 0644 less the umask: 077 leaves 0600, while 002 still gives 0644 and not
    // 0664, because group write is not asked for in the first place. An existing mode wins over
    // the umask: 0664 stays 0664 under 022, although that mask would strip group write from a new
    // file.
    const ModeCase cases[] = {
        {std::nullopt, 022, 0644}, {std::nullopt, 077, 0600}, {std::nullopt, 002, 0644},
        {0600, 022, 0600},         {0664, 022, 0664},         {0640, 077, 0640},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::oct << "umask " << c.umaskValue << ", existing "
                                          << (c.existingMode ? *c.existingMode : 0));
        TempFolder folder;
        ::umask(c.umaskValue);
        if (c.existingMode) {
            WriteBytes(folder / BestFileName, Bytes{0x01, 0x00, 0x00});
            // The umask is already in force when WriteBytes creates the file, but chmod ignores
            // it, so this sets the exact starting mode.
            ASSERT_EQ(::chmod((folder / BestFileName).c_str(), *c.existingMode), 0);
        }

        SaveBest(2, folder.Path());

        EXPECT_EQ(ModeOf(folder / BestFileName), c.expectedMode);
    }
}

// Root replacing a user's record must not hand the file over to root. Any
// id but root's shows it; no such user need exist.
constexpr unsigned AnotherOwner = 65534;

TEST_F(SaveRecordsMode, ReplacementKeepsTheOwnerWhereAllowed) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another owner";
    }
    TempFolder folder;
    WriteBytes(folder / BestFileName, Bytes{0x01, 0x00, 0x00});
    ASSERT_EQ(::chown((folder / BestFileName).c_str(), AnotherOwner, AnotherOwner), 0);

    SaveBest(3, folder.Path());

    struct stat info = {};
    ASSERT_EQ(::stat((folder / BestFileName).c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, AnotherOwner);
    EXPECT_EQ(info.st_gid, AnotherOwner);
}

// The file that a first start creates goes through the same path.
TEST_F(SaveRecordsMode, FirstStartFilesFollowTheUmask) {
    TempFolder folder;
    ::umask(027);
    std::int16_t best = 0;
    std::uint8_t speed = 0;

    LoadRecords(best, speed, folder.Path());

    // 0644 with the bits of 027 cleared is 0640: the group keeps read and others lose it.
    EXPECT_EQ(ModeOf(folder / BestFileName), 0640u);
    EXPECT_EQ(ModeOf(folder / SpeedFileName), 0640u);
}

}  // namespace
}  // namespace pellamo::records
