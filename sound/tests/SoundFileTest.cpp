// Reading a pad file: anything but a sane regular file gives nothing, and
// nothing can make the read hang or allocate without bound.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "sound/SoundFile.h"
#include "sound/tests/AudioTestSupport.h"
#include "sound/tools/WaveWriter.h"

namespace pellamo::sound::testing {
namespace {

TEST(SoundFileName, NamesTheFileOfEachDirectionAndNoneForOtherNumbers) {
    EXPECT_STREQ(SoundFileName(0), "1.wav");
    EXPECT_STREQ(SoundFileName(1), "2.wav");
    EXPECT_STREQ(SoundFileName(2), "3.wav");
    EXPECT_STREQ(SoundFileName(3), "4.wav");
    EXPECT_STREQ(SoundFileName(-1), "");
    EXPECT_STREQ(SoundFileName(4), "");
}

// A file of the given size (at least 2) marked at both ends.
void MakeFileOfSize(std::size_t size) {
    std::vector<std::uint8_t> bytes(size, 0);
    bytes.front() = 'R';
    bytes.back() = 'E';
    ASSERT_TRUE(WriteBytes("pad.wav", bytes));
}

// A file that declares gigabytes without using the disk for them.
void MakeHugeSparseFile() {
    ASSERT_TRUE(WriteBytes("pad.wav", {}));
    ASSERT_EQ(::truncate("pad.wav", 1ll << 32), 0);
}

// Players may link their sounds in from elsewhere.
void MakeSymlinkToAFile() {
    ASSERT_TRUE(WriteBytes("elsewhere.wav", {'R', 'I', 'F', 'F', 'E'}));
    std::filesystem::create_symlink("elsewhere.wav", "pad.wav");
}

struct ReadCase {
    const char* name;
    std::function<void()> makeFile;
    bool readable;
};

void PrintTo(const ReadCase& readCase, std::ostream* out) { *out << readCase.name; }

std::string PrintReadCase(const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; }

const ReadCase ReadCases[] = {
    {"SmallFile", [] { MakeFileOfSize(3); }, true},
    {"FileAtTheSizeCap", [] { MakeFileOfSize(MaxSoundFileBytes); }, true},
    {"FileOverTheSizeCap", [] { MakeFileOfSize(MaxSoundFileBytes + 1); }, false},
    {"HugeSparseFile", MakeHugeSparseFile, false},
    {"Empty", [] { ASSERT_TRUE(WriteBytes("pad.wav", {})); }, false},
    {"Missing", [] {}, false},
    {"Directory", [] { std::filesystem::create_directory("pad.wav"); }, false},
    // Opening a FIFO for reading would wait for a writer that never comes.
    {"Fifo", [] { ASSERT_EQ(::mkfifo("pad.wav", 0600), 0); }, false},
    {"SymlinkToAFile", MakeSymlinkToAFile, true},
};

class SoundFileReadCases : public ::testing::TestWithParam<ReadCase> {
protected:
    testsupport::TempWorkingFolder folder_{"pellamo-sound"};
};

TEST_P(SoundFileReadCases, ReadsTheWholeFileOrNothing) {
    GetParam().makeFile();
    const std::vector<std::uint8_t> bytes = SoundFile("pad.wav").ReadAll();
    if (!GetParam().readable) {
        EXPECT_TRUE(bytes.empty());
        return;
    }
    ASSERT_EQ(bytes.size(), std::filesystem::file_size("pad.wav"));
    EXPECT_EQ(bytes.front(), 'R');
    EXPECT_EQ(bytes.back(), 'E');
}

INSTANTIATE_TEST_SUITE_P(Files, SoundFileReadCases, ::testing::ValuesIn(ReadCases), PrintReadCase);

}  // namespace
}  // namespace pellamo::sound::testing
