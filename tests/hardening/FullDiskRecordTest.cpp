// A record that has to be made anew on a full disk cannot be, and the call
// says so; but it must not leave an empty file in its place, because the next
// start reads an empty speed.bin as "keep the prior value" (0, the fastest
// tempo) instead of giving the default 3.
#include <functional>

#include <gtest/gtest.h>

#include "records/Records.h"
#include "tests/hardening/FullDisk.h"
#include "tests/hardening/RecordBytes.h"
#include "tests/support/GameFolder.h"

namespace pellamo::hardening {

using namespace testsupport;
namespace {

namespace fs = std::filesystem;

struct MissingRecordCase {
    const char* label;
    const char* fileName;  // the record that is missing when the disk is full
    std::function<void(const fs::path& folder)> action;
};

void PrintTo(const MissingRecordCase& c, std::ostream* out) { *out << c.label; }

class FullDiskMissingRecord : public ::testing::TestWithParam<MissingRecordCase> {};

TEST_P(FullDiskMissingRecord, FailsWithoutLeavingAnEmptyRecord) {
    const MissingRecordCase& c = GetParam();
    GameFolder root;
    const fs::path folder = root.Work();
    FullDisk disk(folder);
    if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
    WriteBytes(folder / records::BestFileName, BestZero);
    WriteBytes(folder / records::SpeedFileName, SpeedThree);
    fs::remove(folder / c.fileName);
    ASSERT_TRUE(disk.Fill()) << disk.WhyNot();

    try {
        c.action(folder);
        ADD_FAILURE() << "no error although " << c.fileName << " could not be made";
    } catch (const records::RecordFileError& error) {
        EXPECT_EQ(error.FileName(), c.fileName);
    }
    EXPECT_FALSE(fs::exists(folder / c.fileName))
        << "the failure left " << c.fileName << " holding " << DescribeFile(folder / c.fileName);

    // Once there is room again, the next start must get the defaults, as the
    // window does with its zeroed values.
    for (const std::string& name : NamesIn(folder)) {
        if (disk.IsFiller(name)) fs::remove(folder / name);
    }
    std::int16_t best = 0;
    std::uint8_t speed = 0;
    records::LoadRecords(best, speed, folder);
    EXPECT_EQ(best, records::DefaultBest);
    EXPECT_EQ(static_cast<int>(speed), records::DefaultSpeed);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, FullDiskMissingRecord,
    ::testing::Values(MissingRecordCase{"SaveBest", records::BestFileName,
                                        [](const fs::path& folder) { records::SaveBest(7, folder); }},
                      MissingRecordCase{"SaveSpeed", records::SpeedFileName,
                                        [](const fs::path& folder) { records::SaveSpeed(5, folder); }},
                      MissingRecordCase{"LoadCreatingSpeed", records::SpeedFileName,
                                        [](const fs::path& folder) {
                                            std::int16_t best = 0;
                                            std::uint8_t speed = 0;
                                            records::LoadRecords(best, speed, folder);
                                        }}),
    [](const ::testing::TestParamInfo<MissingRecordCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace pellamo::hardening
