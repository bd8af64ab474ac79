// A first start's records are put in place only once the first frame is on
// screen, so the window never waits for the disk: nothing at their names and
// no fsync before it, the exact bytes after it, and, in between, a save that
// comes first kept and a failure shown in the error box.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records/Records.h"
#include "records/SaveTemporaries.h"
#include "tests/support/FileBytes.h"
#include "window/tests/FormFixture.h"
#include "window/tests/FsyncWatch.h"

namespace pellamo::testing {
namespace {

using Bytes = std::vector<unsigned char>;
using records::BestFileName;
using records::SpeedFileName;

const Bytes DefaultBestBytes{0x00, 0x00, 0x00};
const Bytes DefaultSpeedBytes{0x03, 0x00, 0x00};

// What the game has put in its folder, besides the fixture's sounds: a record,
// or a temporary of one.
std::vector<std::string> RecordNamesIn(const std::filesystem::path& folder) {
    return testsupport::NamesIn(folder, [](const std::string& name) {
        return name == BestFileName || name == SpeedFileName || records::IsSaveTemporaryName(name, BestFileName) ||
               records::IsSaveTemporaryName(name, SpeedFileName);
    });
}

const std::vector<std::string> BothRecords{BestFileName, SpeedFileName};

using RecordsAfterFirstFrame = FormFixture;

TEST_F(RecordsAfterFirstFrame, NothingIsInPlaceNorSyncedBeforeTheFirstFrameAndBothRecordsAfter) {
    TForm1& f = FormBeforeItShows();
    EXPECT_EQ(f.State.Best, records::DefaultBest);
    EXPECT_EQ(f.State.Speed, records::DefaultSpeed);
    EXPECT_EQ(f.Label5.Caption(), "Lv.0");
    EXPECT_FALSE(std::filesystem::exists(folder / BestFileName));
    EXPECT_FALSE(std::filesystem::exists(folder / SpeedFileName));
    EXPECT_EQ(FsyncsIn(folder), 0) << "the window waited for the disk before it showed";

    Form();

    EXPECT_EQ(RecordNamesIn(folder), BothRecords);
    EXPECT_EQ(ReadFile(BestFileName), DefaultBestBytes);
    EXPECT_EQ(ReadFile(SpeedFileName), DefaultSpeedBytes);
    EXPECT_GT(FsyncsIn(folder), 0) << "the records were never made durable";
    EXPECT_EQ(errorBoxes, 0);
}

TEST_F(RecordsAfterFirstFrame, AWindowClosedBeforeItsFirstFrameStillLeavesBothRecords) {
    FormBeforeItShows();
    CloseForm();
    EXPECT_EQ(RecordNamesIn(folder), BothRecords);
    EXPECT_EQ(ReadFile(BestFileName), DefaultBestBytes);
    EXPECT_EQ(ReadFile(SpeedFileName), DefaultSpeedBytes);
}

// The default waiting to be put in place must never land over a saved value.
TEST_F(RecordsAfterFirstFrame, ASpeedSavedBeforeTheFirstFrameIsWhatTheRecordHolds) {
    TForm1& f = FormBeforeItShows();
    f.SaveSpeed(7);
    Form();
    EXPECT_EQ(RecordNamesIn(folder), BothRecords);
    EXPECT_EQ(ReadFile(SpeedFileName), (Bytes{0x07, 0x00, 0x00}));
    EXPECT_EQ(ReadFile(BestFileName), DefaultBestBytes);
}

// A folder put at the record's name between the start and its first frame:
// the rename is refused, and the player is told as of a failed save.
TEST_F(RecordsAfterFirstFrame, ARecordThatCannotBePutInPlaceAfterTheFrameIsShownInTheErrorBox) {
    TForm1& f = FormBeforeItShows();
    std::filesystem::create_directory(folder / BestFileName);
    WriteFile("rec.bin/inside", {0x01});

    ::testing::internal::CaptureStderr();
    Form();
    const std::string printed = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(printed, "Pellamo: ファイル rec.bin を作成できません.\n");
    EXPECT_EQ(errorBoxes, 1);
    // The values loaded stay; the other record is in place, and no temporary is left.
    EXPECT_EQ(f.State.Best, records::DefaultBest);
    EXPECT_EQ(f.Label5.Caption(), "Lv.0");
    EXPECT_EQ(RecordNamesIn(folder), BothRecords);
    EXPECT_TRUE(std::filesystem::is_directory(folder / BestFileName));
    EXPECT_EQ(ReadFile(SpeedFileName), DefaultSpeedBytes);
}

}  // namespace
}  // namespace pellamo::testing
