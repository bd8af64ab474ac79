// A record that can be neither opened nor created: a folder stands where the
// file should be, which defeats both reading and any kind of writing.
#include <functional>

#include <gtest/gtest.h>

#include "records/Records.h"
#include "records/tests/RecordTestFiles.h"

namespace pellamo::records {
namespace {

struct BlockedCase {
    const char* label;
    const char* blockedName;
    std::function<void(const std::filesystem::path&)> call;
    std::vector<std::string> namesAfter;  // proves what was or was not touched
    const char* expectedMessage;
};

void PrintTo(const BlockedCase& c, std::ostream* out) { *out << c.label; }

class BlockedRecord : public ::testing::TestWithParam<BlockedCase> {};

TEST_P(BlockedRecord, ThrowsRecordFileErrorNamingTheFile) {
    const BlockedCase& c = GetParam();
    TempFolder folder;
    std::filesystem::create_directory(folder / c.blockedName);

    try {
        c.call(folder.Path());
        FAIL() << "no RecordFileError";
    } catch (const RecordFileError& error) {
        EXPECT_EQ(error.FileName(), c.blockedName);
        EXPECT_STREQ(error.what(), c.expectedMessage);
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder / c.blockedName));
    EXPECT_EQ(NamesIn(folder.Path()), c.namesAfter);  // no temporary left over
}

void Load(const std::filesystem::path& folder) {
    std::int16_t best = 0;
    std::uint8_t speed = 0;
    LoadRecords(best, speed, folder);
}

const char* const RecMessage = "ファイル rec.bin を作成できません.";
const char* const SpeedMessage = "ファイル speed.bin を作成できません.";

INSTANTIATE_TEST_SUITE_P(
    Table, BlockedRecord,
    ::testing::Values(
        // rec.bin fails first, so speed.bin is never created.
        BlockedCase{"LoadWithRecBlocked", BestFileName, Load, {BestFileName}, RecMessage},
        // rec.bin is dealt with before speed.bin fails.
        BlockedCase{"LoadWithSpeedBlocked", SpeedFileName, Load, {BestFileName, SpeedFileName}, SpeedMessage},
        BlockedCase{"SaveBest", BestFileName, [](const auto& f) { SaveBest(10, f); }, {BestFileName}, RecMessage},
        BlockedCase{"SaveSpeed", SpeedFileName, [](const auto& f) { SaveSpeed(4, f); }, {SpeedFileName}, SpeedMessage}),
    [](const ::testing::TestParamInfo<BlockedCase>& info) { return info.param.label; });

}  // namespace
}  // namespace pellamo::records
