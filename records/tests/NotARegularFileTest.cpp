// A FIFO, a socket or a device where a record should be. Loading must never
// wait on it and treats it as a record that cannot be opened (the default,
// then a new file in its place); a save replaces it by rename and never
// writes into it. Each call runs in a child with a deadline, since the
// fault this guards against is a hang.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

#include "records/RecordLayout.h"
#include "records/Records.h"
#include "records/tests/RecordTestFiles.h"
#include "records/tests/UnprivilegedRun.h"

namespace pellamo::records {
namespace {

using testing::ChildOutcome;
using testing::ChildStatus;
using testing::RunInChild;

void MakeFifo(const std::filesystem::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0666), 0) << file; }

void MakeSocket(const std::filesystem::path& file) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(file.native().size(), sizeof address.sun_path);
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", file.c_str());
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << file;
    ::close(fd);
}

// A link to a device a player might point a record at.
void LinkToNullDevice(const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/null", file); }

struct OddFileCase {
    const char* label;
    std::function<void(const std::filesystem::path&)> make;
};

void PrintTo(const OddFileCase& c, std::ostream* out) { *out << c.label; }

struct OddRecord {
    const char* fileName;
    Bytes defaultBytes;
};

const OddRecord OddRecords[] = {
    {BestFileName, {0x00, 0x00, 0x00}},
    {SpeedFileName, {0x03, 0x00, 0x00}},
};

class NotARegularFile : public ::testing::TestWithParam<OddFileCase> {};

TEST_P(NotARegularFile, LoadGivesTheDefaultAndPutsARecordInItsPlace) {
    for (const OddRecord& record : OddRecords) {
        SCOPED_TRACE(record.fileName);
        TempFolder folder;
        GetParam().make(folder / record.fileName);

        const ChildOutcome outcome = RunInChild([&](std::int16_t& best, std::uint8_t& speed) {
            // Prior values the defaults must replace.
            best = 77;
            speed = 9;
            LoadRecords(best, speed, folder.Path());
        });

        ASSERT_EQ(outcome.status, ChildStatus::Returned) << outcome.message;
        EXPECT_EQ(outcome.best, DefaultBest);
        EXPECT_EQ(outcome.speed, DefaultSpeed);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / record.fileName)));
        EXPECT_EQ(ReadBytes(folder / record.fileName), record.defaultBytes);
        EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{BestFileName, SpeedFileName}));
    }
}

TEST_P(NotARegularFile, SaveReplacesItByRename) {
    TempFolder folder;
    GetParam().make(folder / BestFileName);
    GetParam().make(folder / SpeedFileName);

    const ChildOutcome outcome = RunInChild([&](std::int16_t&, std::uint8_t&) {
        SaveBest(0x0203, folder.Path());
        SaveSpeed(6, folder.Path());
    });

    ASSERT_EQ(outcome.status, ChildStatus::Returned) << outcome.message;
    EXPECT_EQ(ReadBytes(folder / BestFileName), (Bytes{0x03, 0x02, 0x00}));
    EXPECT_EQ(ReadBytes(folder / SpeedFileName), (Bytes{0x06, 0x00, 0x00}));
    EXPECT_EQ(NamesIn(folder.Path()), (std::vector<std::string>{BestFileName, SpeedFileName}));
}

INSTANTIATE_TEST_SUITE_P(Table, NotARegularFile,
                         ::testing::Values(OddFileCase{"Fifo", MakeFifo}, OddFileCase{"Socket", MakeSocket},
                                           OddFileCase{"LinkToNullDevice", LinkToNullDevice}),
                         [](const ::testing::TestParamInfo<OddFileCase>& info) { return info.param.label; });

}  // namespace
}  // namespace pellamo::records
