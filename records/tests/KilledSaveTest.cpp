// A save killed with SIGKILL at a random moment must leave the record whole:
// exactly 3 bytes holding either the old or the new value, and whatever else
// it left must be gone after the next start.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "records/RecordLayout.h"
#include "records/Records.h"
#include "records/tests/RecordTestFiles.h"
#include "tests/support/KillLoop.h"

namespace pellamo::records {
namespace {

struct KilledCase {
    const char* label;
    const char* fileName;
    std::function<void(bool second, const std::filesystem::path&)> save;
    RecordBytes first;
    RecordBytes second;
};

void PrintTo(const KilledCase& c, std::ostream* out) { *out << c.label; }

class KilledSave : public ::testing::TestWithParam<KilledCase> {};

Bytes AsBytes(const RecordBytes& bytes) { return Bytes(bytes.begin(), bytes.end()); }

TEST_P(KilledSave, RecordIsAlwaysTheOldOrTheNewValue) {
    const KilledCase& c = GetParam();
    testsupport::TempFolder folder;
    c.save(false, folder.Path());

    int firstSeen = 0;
    int secondSeen = 0;
    int leftoversSeen = 0;
    testsupport::Saver saver;
    saver.save = [&](bool second) { c.save(second, folder.Path()); };
    saver.checkAfterKill = [&](int iteration) {
        SCOPED_TRACE(::testing::Message() << "iteration " << iteration);
        const Bytes record = ReadBytes(folder / c.fileName);
        if (record == AsBytes(c.first)) {
            ++firstSeen;
        } else if (record == AsBytes(c.second)) {
            ++secondSeen;
        } else {
            ADD_FAILURE() << "torn record of " << record.size() << " bytes";
            return false;
        }
        // The next start clears whatever the killed save left, and only that.
        const std::vector<std::string> records{BestFileName, SpeedFileName};
        for (const auto& name : testsupport::NamesIn(folder.Path())) {
            leftoversSeen += std::find(records.begin(), records.end(), name) == records.end();
        }
        std::int16_t best = 0;
        std::uint8_t speed = 0;
        LoadRecords(best, speed, folder.Path());
        EXPECT_EQ(testsupport::NamesIn(folder.Path()), records) << "litter after the next start";
        EXPECT_EQ(ReadBytes(folder / c.fileName), record) << "the next start changed the record";
        return !HasFailure();
    };
    const testsupport::KillLoopResult result = testsupport::RunKillLoop({}, saver);
    ASSERT_EQ(result.failure, "");

    // Without kills inside a save the loop would prove nothing.
    EXPECT_GT(result.killedInsideSave, 0);
    RecordProperty("Iterations", result.iterations);
    RecordProperty("KilledInsideSave", result.killedInsideSave);
    RecordProperty("FirstSeen", firstSeen);
    RecordProperty("SecondSeen", secondSeen);
    RecordProperty("LeftoversSeen", leftoversSeen);
}

INSTANTIATE_TEST_SUITE_P(Table, KilledSave,
                         ::testing::Values(
                             // Both bytes of Best differ between the values, so a half-written
                             // pair would be caught.
                             KilledCase{"Best", BestFileName,
                                        [](bool second, const auto& folder) { SaveBest(second ? -2 : 0x0102, folder); },
                                        EncodeBest(0x0102), EncodeBest(-2)},
                             KilledCase{"Speed", SpeedFileName,
                                        [](bool second, const auto& folder) { SaveSpeed(second ? 250 : 7, folder); },
                                        EncodeSpeed(7), EncodeSpeed(250)}),
                         [](const ::testing::TestParamInfo<KilledCase>& info) { return info.param.label; });

}  // namespace
}  // namespace pellamo::records
