// A folder that does not allow new files. Each case runs in a child process
// as an unprivileged user, since root would ignore the permission bits.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "records/Records.h"
#include "records/tests/RecordTestFiles.h"
#include "records/tests/UnprivilegedRun.h"

namespace pellamo::records {
namespace {

using testing::ChildOutcome;
using testing::ChildStatus;
using testing::RunUnprivileged;

// Lays out files in a subfolder, then takes away write access to the
// subfolder just before the case runs.
class ReadOnlyFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The unprivileged child must be able to reach the subfolder.
        std::filesystem::permissions(root_.Path(), std::filesystem::perms::all & ~std::filesystem::perms::group_write &
                                                       ~std::filesystem::perms::others_write);
        std::filesystem::create_directory(folder_);
    }

    ChildOutcome RunReadOnly(const std::function<void(std::int16_t&, std::uint8_t&)>& action) {
        std::filesystem::permissions(folder_, static_cast<std::filesystem::perms>(0555));
        return RunUnprivileged(folder_, action);
    }

    ChildOutcome RunInWritableFolder(const std::function<void(std::int16_t&, std::uint8_t&)>& action) {
        std::filesystem::permissions(folder_, static_cast<std::filesystem::perms>(0777));
        return RunUnprivileged(folder_ / BestFileName, action);
    }

    // Writable or read-only for the child, whoever runs the test.
    void PutRecord(const char* name, const Bytes& bytes, bool childMayWrite) {
        WriteBytes(folder_ / name, bytes);
        if (childMayWrite) {
            testing::GiveToUnprivilegedUser(folder_ / name);
        }
        std::filesystem::permissions(folder_ / name, static_cast<std::filesystem::perms>(childMayWrite ? 0644 : 0444));
    }

    ino_t InodeOf(const char* name) const {
        struct stat info = {};
        EXPECT_EQ(::stat((folder_ / name).c_str(), &info), 0);
        return info.st_ino;
    }

    TempFolder root_;
    std::filesystem::path folder_ = root_ / "records";
};

#define SKIP_IF_UNSUPPORTED(outcome)                                                \
    if ((outcome).status == ChildStatus::Unsupported) {                             \
        GTEST_SKIP() << "no read-only folder possible here: " << (outcome).message; \
    }

TEST_F(ReadOnlyFolder, FirstStartCannotCreateRecAndSaysSo) {
    const ChildOutcome outcome =
        RunReadOnly([&](std::int16_t& best, std::uint8_t& speed) { LoadRecords(best, speed, folder_); });
    SKIP_IF_UNSUPPORTED(outcome);

    ASSERT_EQ(outcome.status, ChildStatus::ThrewRecordFileError) << outcome.message;
    EXPECT_EQ(outcome.errorFileName, BestFileName);
    EXPECT_EQ(outcome.message, "ファイル rec.bin を作成できません.");
    EXPECT_TRUE(NamesIn(folder_).empty());
}

TEST_F(ReadOnlyFolder, ExistingRecordsAreRead) {
    PutRecord(BestFileName, {0x2A, 0x01, 0x00}, false);
    PutRecord(SpeedFileName, {0x07, 0x00, 0x00}, false);

    const ChildOutcome outcome =
        RunReadOnly([&](std::int16_t& best, std::uint8_t& speed) { LoadRecords(best, speed, folder_); });
    SKIP_IF_UNSUPPORTED(outcome);

    ASSERT_EQ(outcome.status, ChildStatus::Returned) << outcome.message;
    EXPECT_EQ(outcome.best, 0x012A);
    EXPECT_EQ(outcome.speed, 7);
}

TEST_F(ReadOnlyFolder, SaveOverwritesAWritableRecordInPlace) {
    // A long file also shows that the in-place write cuts it to 3 bytes.
    PutRecord(BestFileName, {0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, true);
    PutRecord(SpeedFileName, {0x03, 0x00, 0x00, 0x09}, true);
    const ino_t recInode = InodeOf(BestFileName);

    const ChildOutcome outcome = RunReadOnly([&](std::int16_t&, std::uint8_t&) {
        SaveBest(-300, folder_);
        SaveSpeed(9, folder_);
    });
    SKIP_IF_UNSUPPORTED(outcome);

    ASSERT_EQ(outcome.status, ChildStatus::Returned) << outcome.message;
    EXPECT_EQ(ReadBytes(folder_ / BestFileName), (Bytes{0xD4, 0xFE, 0x00}));
    EXPECT_EQ(ReadBytes(folder_ / SpeedFileName), (Bytes{0x09, 0x00, 0x00}));
    EXPECT_EQ(InodeOf(BestFileName), recInode);
    EXPECT_EQ(NamesIn(folder_), (std::vector<std::string>{BestFileName, SpeedFileName}));
}

TEST_F(ReadOnlyFolder, SaveOfAReadOnlyRecordFailsAndKeepsTheOldOne) {
    const Bytes oldRecord{0x64, 0x00, 0x00};
    PutRecord(BestFileName, oldRecord, false);

    const ChildOutcome outcome = RunReadOnly([&](std::int16_t&, std::uint8_t&) { SaveBest(101, folder_); });
    SKIP_IF_UNSUPPORTED(outcome);

    ASSERT_EQ(outcome.status, ChildStatus::ThrewRecordFileError) << outcome.message;
    EXPECT_EQ(outcome.errorFileName, BestFileName);
    EXPECT_EQ(ReadBytes(folder_ / BestFileName), oldRecord);
    EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{BestFileName});
}

// The folder would let a new file be renamed over the record, but the player
// made the record read-only: it must stay as it is.
TEST_F(ReadOnlyFolder, ReadOnlyRecordInAWritableFolderIsNotReplaced) {
    const Bytes oldRecord{0x64, 0x00, 0x00};
    PutRecord(BestFileName, oldRecord, false);
    const ino_t recInode = InodeOf(BestFileName);

    const ChildOutcome outcome = RunInWritableFolder([&](std::int16_t&, std::uint8_t&) { SaveBest(101, folder_); });
    SKIP_IF_UNSUPPORTED(outcome);

    ASSERT_EQ(outcome.status, ChildStatus::ThrewRecordFileError) << outcome.message;
    EXPECT_EQ(outcome.errorFileName, BestFileName);
    EXPECT_EQ(ReadBytes(folder_ / BestFileName), oldRecord);
    EXPECT_EQ(InodeOf(BestFileName), recInode);
    EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{BestFileName});
}

// A FIFO the child may write, in a folder where no file can be made: nothing
// can replace it, and it must neither hold the child up nor be written to,
// even with a reader waiting at its other end.
TEST_F(ReadOnlyFolder, FifoRecordIsNeitherWaitedOnNorWritten) {
    const std::filesystem::path fifo = folder_ / BestFileName;
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    std::filesystem::permissions(fifo, static_cast<std::filesystem::perms>(0666));
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    const struct {
        const char* label;
        std::function<void(std::int16_t&, std::uint8_t&)> action;
    } cases[] = {
        {"load", [&](std::int16_t& best, std::uint8_t& speed) { LoadRecords(best, speed, folder_); }},
        {"save", [&](std::int16_t&, std::uint8_t&) { SaveBest(300, folder_); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ChildOutcome outcome = RunReadOnly(c.action);
        SKIP_IF_UNSUPPORTED(outcome);

        ASSERT_EQ(outcome.status, ChildStatus::ThrewRecordFileError) << outcome.message;
        EXPECT_EQ(outcome.errorFileName, BestFileName);
        char byte = 0;
        EXPECT_LE(::read(reader, &byte, 1), 0) << "the record was written into the FIFO";
        EXPECT_TRUE(std::filesystem::is_fifo(fifo));
        EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{BestFileName});
    }
    ::close(reader);
}

}  // namespace
}  // namespace pellamo::records
