// The real game with its working folder on a disk with no room left. A record
// that exists is rewritten in place, which needs no new room, so the save
// goes through; a record the player removed while the game ran cannot be made
// again, and the game says so in its error box and plays on.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "records/Records.h"
#include "tests/e2e/ErrorBox.h"
#include "tests/hardening/FullDisk.h"
#include "tests/hardening/HardeningFixture.h"
#include "tests/hardening/RecordBytes.h"

namespace pellamo::hardening {

using namespace testsupport;
namespace {

using namespace e2e;

class FullDiskGame : public HardeningGameTest {
protected:
    void SetUp() override {
        HardeningGameTest::SetUp();
        disk_ = std::make_unique<FullDisk>(folder_.Work());
        if (!disk_->Mounted()) GTEST_SKIP() << disk_->WhyNot();
        WriteBytes(RecFile(), BestMinusOne);
        WriteBytes(SpeedFile(), SpeedThree);
    }
    void TearDown() override {
        HardeningGameTest::TearDown();  // ends the game before its disk goes
        disk_.reset();
    }

    bool FileHolds(const std::filesystem::path& file, const Bytes& bytes) {
        return PollUntil([&] { return ReadBytesIfAny(file) == bytes; }, LongWait);
    }
    std::function<bool(const std::string&)> NotFiller() const {
        return [this](const std::string& name) { return !disk_->IsFiller(name); };
    }
    void ClickSlower() { X().Click(GameWindow(), CentreX(SlowerButton), CentreY(SlowerButton), Button1); }

    std::unique_ptr<FullDisk> disk_;
};

TEST_F(FullDiskGame, ExistingRecordsAreRewrittenInPlaceWithoutAnError) {
    ASSERT_TRUE(disk_->Fill()) << disk_->WhyNot();
    StartGame();
    ASSERT_TRUE(WaitForGameWindow());
    X().WatchTopLevelMaps();

    ASSERT_EQ(ThePlayer().WinRound(Hand::Keys).size(), 2u);
    ASSERT_TRUE(WaitForTitle("Lv.0 成功")) << "title: " << Title();
    EXPECT_TRUE(FileHolds(RecFile(), BestZero)) << "rec.bin holds " << DescribeFile(RecFile());
    ClickSlower();
    EXPECT_TRUE(FileHolds(SpeedFile(), SpeedFour)) << "speed.bin holds " << DescribeFile(SpeedFile());

    EXPECT_FALSE(disk_->HasRoom()) << "the saves were not made on a full disk";
    EXPECT_EQ(X().TopLevelMapsSinceWatch(), 0) << "a window (an error box?) showed";
    EXPECT_EQ(ReadText(StderrFile()).find("Pellamo:"), std::string::npos) << ReadText(StderrFile());
    ExpectTheNextRoundPlays(3);
    // A save that fell back to writing in place removes its temporary file.
    EXPECT_EQ(NamesIn(folder_.Work(), NotFiller()),
              (std::vector<std::string>{records::BestFileName, records::SpeedFileName}));
}

TEST_F(FullDiskGame, RecordsRemovedDuringPlayCannotBeMadeAgainAndTheBoxSaysSo) {
    StartGame();
    ASSERT_TRUE(WaitForGameWindow());
    // The player clears the records while the game runs; then the disk fills up.
    std::filesystem::remove(RecFile());
    std::filesystem::remove(SpeedFile());
    ASSERT_TRUE(disk_->Fill()) << disk_->WhyNot();

    ASSERT_TRUE(WinRoundWhoseSaveFails());
    ASSERT_TRUE(WaitForTitle("Lv.0 成功")) << "title: " << Title();
    const auto bestBox = WaitForErrorBox(X(), LongWait);
    ASSERT_TRUE(bestBox) << "no error box for the failed save of rec.bin";
    EXPECT_TRUE(StderrSays(StderrFile(), CannotCreate(records::BestFileName))) << ReadText(StderrFile());
    ASSERT_TRUE(CloseWithReturn(X(), *bestBox)) << "Return did not close the box";

    X().Focus(GameWindow(), 2, 2);
    ClickSlower();
    const auto speedBox = WaitForErrorBox(X(), LongWait);
    ASSERT_TRUE(speedBox) << "no error box for the failed save of speed.bin";
    EXPECT_TRUE(StderrSays(StderrFile(), CannotCreate(records::SpeedFileName))) << ReadText(StderrFile());
    ASSERT_TRUE(CloseWithReturn(X(), *speedBox)) << "Return did not close the box";

    EXPECT_FALSE(game_->HasExited());
    ExpectTheNextRoundPlays(3);
    // The failed saves leave neither temporaries nor empty records behind.
    EXPECT_EQ(NamesIn(folder_.Work(), NotFiller()), std::vector<std::string>{})
        << "rec.bin: " << DescribeFile(RecFile()) << ", speed.bin: " << DescribeFile(SpeedFile());
}

}  // namespace
}  // namespace pellamo::hardening
