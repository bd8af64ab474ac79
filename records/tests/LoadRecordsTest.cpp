// LoadRecords against exact file contents: short, empty, long and missing
// files, with the values the caller held beforehand.
#include <fcntl.h>
#include <sys/stat.h>

#include <optional>

#include <gtest/gtest.h>

#include "records/Records.h"
#include "records/tests/RecordTestFiles.h"

namespace pellamo::records {
namespace {

// Runs LoadRecords on a fresh temporary folder for each case and checks both the values it hands
// back and the bytes left on disk. A table covers file contents of various lengths combined with
// the caller's prior values, since a short file replaces only part of a value. Further tests
// compare inode and modification time around a load, and run the calls without a folder argument
// from a changed working directory.
TEST(LoadRecords, FirstStartCreatesBothFilesWithTheDefaults) {
    TempFolder folder;
    // Non-zero priors show the defaults replace whatever the caller held.
    std::int16_t best = 77;
    std::uint8_t speed = 9;

    LoadRecords(best, speed, folder.Path());

    EXPECT_EQ(best, 0);
    EXPECT_EQ(speed, 3);
    EXPECT_EQ(ReadBytes(folder / BestFileName), (Bytes{0x00, 0x00, 0x00}));
    EXPECT_EQ(ReadBytes(folder / SpeedFileName), (Bytes{0x03, 0x00, 0x00}));
    // The names themselves, once: every other case goes by the room's constants.
    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{"rec.bin", "speed.bin"}));
}

// One row sets up both files and both priors, so a single load checks the two records together. An
// empty Bytes means a file of zero bytes, which keeps the prior, whereas nullopt means no file,
// which gives the default.
struct ContentsCase {
    const char* label;
    std::optional<Bytes> recContents;  // nullopt: no such file
    std::int16_t priorBest;
    std::int16_t expectedBest;
    std::optional<Bytes> speedContents;
    std::uint8_t priorSpeed;
    std::uint8_t expectedSpeed;
};

void PrintTo(const ContentsCase& c, std::ostream* out) { *out << c.label; }

class LoadRecordsContents : public ::testing::TestWithParam<ContentsCase> {};

TEST_P(LoadRecordsContents, ReadsValueBytesOverThePriorValues) {
    const ContentsCase& c = GetParam();
    TempFolder folder;
    if (c.recContents) {
        WriteBytes(folder / BestFileName, *c.recContents);
    }
    if (c.speedContents) {
        WriteBytes(folder / SpeedFileName, *c.speedContents);
    }
    // LoadRecords takes these by reference, so they carry the priors in and the results out.
    std::int16_t best = c.priorBest;
    std::uint8_t speed = c.priorSpeed;

    LoadRecords(best, speed, folder.Path());

    EXPECT_EQ(best, c.expectedBest);
    EXPECT_EQ(speed, c.expectedSpeed);
    // An existing file is only read; a missing one is created with the default.
    EXPECT_EQ(ReadBytes(folder / BestFileName), c.recContents.value_or(Bytes{0x00, 0x00, 0x00}));
    EXPECT_EQ(ReadBytes(folder / SpeedFileName), c.speedContents.value_or(Bytes{0x03, 0x00, 0x00}));
}

// Starts with 0x2C, 0x01, which as a little-endian Best is 0x012C, or 300, while Speed takes just
// the first byte, 0x2C. The distinct bytes after them would show up in a result that read too far.
const Bytes TenBytes{0x2C, 0x01, 0xEE, 0xDD, 0xCC, 0xBB, 0xAA, 0x99, 0x88, 0x77};

// A one-byte rec.bin replaces the low byte of the prior Best: 0x7B over 0x1234 gives 0x127B, and
// 0x00 over -1 (0xFFFF) gives 0xFF00, which is -256. Speed is a single byte, so 0x0A, 0x01 loads
// as 10.
INSTANTIATE_TEST_SUITE_P(
    Table, LoadRecordsContents,
    ::testing::Values(
        ContentsCase{"EmptyFilesWithZeroPriorsStayZero", Bytes{}, 0, 0, Bytes{}, 0, 0},
        ContentsCase{"EmptyFilesKeepThePriors", Bytes{}, 0x1234, 0x1234, Bytes{}, 7, 7},
        ContentsCase{"OneByteOverZeroPriors", Bytes{0xC8}, 0, 200, Bytes{0x05}, 0, 5},
        ContentsCase{"OneByteReplacesOnlyTheLowByte", Bytes{0x7B}, 0x1234, 0x127B, Bytes{0x09}, 3, 9},
        ContentsCase{"OneByteUnderANegativePrior", Bytes{0x00}, -1, -256, Bytes{0xFF}, 1, 255},
        ContentsCase{"TwoBytesLittleEndian", Bytes{0xF4, 0x01}, -5, 500, Bytes{0x0A, 0x01}, 1, 10},
        ContentsCase{"MinusOne", Bytes{0xFF, 0xFF}, 0, -1, Bytes{0x00, 0x00}, 3, 0},
        ContentsCase{"MostNegative", Bytes{0x00, 0x80}, 0, -32768, Bytes{0x0C, 0x00, 0x00}, 0, 12},
        ContentsCase{"SpareBytesAreIgnored", Bytes{0x34, 0x12, 0xAB}, 0, 0x1234, Bytes{0x63, 0xAA, 0xBB}, 0, 99},
        ContentsCase{"FourBytesReadOnlyTheFront", Bytes{0xFF, 0x7F, 0x00, 0x09}, 0, 32767,
                     Bytes{0x02, 0x00, 0x00, 0x55}, 0, 2},
        ContentsCase{"TenBytesReadOnlyTheFront", TenBytes, 0, 300, TenBytes, 0, 0x2C},
        ContentsCase{"MissingRecGetsTheDefaultWhateverThePrior", std::nullopt, 0x1234, 0, Bytes{0x04, 0x00, 0x00}, 0,
                     4},
        ContentsCase{"MissingSpeedGetsTheDefaultWhateverThePrior", Bytes{0x01, 0x00, 0x00}, 0, 1, std::nullopt, 0, 3}),
    [](const ::testing::TestParamInfo<ContentsCase>& info) { return info.param.label; });

// The inode changes if a new file is renamed over the old one, and the modification time changes
// if the file is written in place, so the two fields cover both ways of saving.
struct FileIdentity {
    ino_t inode;
    timespec modified;
};

FileIdentity IdentityOf(const std::filesystem::path& file) {
    struct stat info = {};
    // A fatal ASSERT needs a function returning void, so a failed stat is only recorded here and
    // the zeroed fields are returned.
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return {info.st_ino, info.st_mtim};
}

// A load must not write to a file that could be opened, not even the same
// bytes: the old time stamp shows any write, the inode any replacement.
TEST(LoadRecords, LeavesExistingFilesUntouched) {
    const Bytes contentsToKeep[] = {Bytes{}, Bytes{0x05}, Bytes{0x10, 0x00, 0x00}, TenBytes};
    for (const Bytes& contents : contentsToKeep) {
        SCOPED_TRACE(::testing::Message() << contents.size() << " bytes");
        TempFolder folder;
        // utimensat takes the access time first and the modification time second. A time far in
        // the past makes sure that a write during the test gives a different stamp, even on a file
        // system with coarse time stamps.
        const timespec longAgo[2] = {{1000000000, 0}, {1000000000, 0}};
        for (const char* name : {BestFileName, SpeedFileName}) {
            WriteBytes(folder / name, contents);
            ASSERT_EQ(::utimensat(AT_FDCWD, (folder / name).c_str(), longAgo, 0), 0);
        }
        // Taken after the time stamps are set back, because setting them later would itself change
        // what is compared.
        const FileIdentity recBefore = IdentityOf(folder / BestFileName);
        const FileIdentity speedBefore = IdentityOf(folder / SpeedFileName);

        std::int16_t best = 0;
        std::uint8_t speed = 0;
        LoadRecords(best, speed, folder.Path());

        for (const auto& [name, before] : {std::pair{BestFileName, recBefore}, std::pair{SpeedFileName, speedBefore}}) {
            const FileIdentity after = IdentityOf(folder / name);
            EXPECT_EQ(after.inode, before.inode) << name;
            EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec) << name;
            EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec) << name;
            EXPECT_EQ(ReadBytes(folder / name), contents) << name;
        }
    }
}

// The game passes no folder: the files live in the working directory.
TEST(LoadRecords, WithoutAFolderUsesTheWorkingDirectory) {
    TempFolder folder;
    // The working directory is shared by the whole process, so it is remembered here and restored
    // before the checks, and before the temporary folder goes out of scope.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    std::int16_t best = 0;
    std::uint8_t speed = 0;

    LoadRecords(best, speed);
    SaveBest(-7);
    SaveSpeed(8);

    std::filesystem::current_path(previous);
    // As 16 bits, -7 is 0xFFF9, stored low byte first as F9 FF, followed by the zero spare byte.
    EXPECT_EQ(ReadBytes(folder / BestFileName), (Bytes{0xF9, 0xFF, 0x00}));
    EXPECT_EQ(ReadBytes(folder / SpeedFileName), (Bytes{0x08, 0x00, 0x00}));
    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{BestFileName, SpeedFileName}));
}

}  // namespace
}  // namespace pellamo::records
