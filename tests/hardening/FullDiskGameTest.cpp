// The real game with its working folder on a disk with no room left. A record
// that exists is rewritten in place, which needs no new room, so the save
// goes through; a record the player removed while the game ran cannot be made
// again, and the game says so in its error box and plays on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ErrorBox.h"
#include "FullDisk.h"
#include "HardeningFixture.h"
#include "RecordBytes.h"

namespace pellamo::hardening {
namespace {

using namespace e2e;

class FullDiskGame : public HardeningGameTest {
protected:
    void SetUp() override {
        HardeningGameTest::SetUp();
        disk_ = std::make_unique<FullDisk>(folder_.Work());
        if (!disk_->mounted()) GTEST_SKIP() << disk_->whyNot();
        WriteBytes(recFile(), BestMinusOne);
        WriteBytes(speedFile(), SpeedThree);
    }
    void TearDown() override {
        HardeningGameTest::TearDown();  // ends the game before its disk goes
        disk_.reset();
    }

    bool fileHolds(const std::filesystem::path& file, const Bytes& bytes) {
        return PollUntil([&] { return ReadBytesIfAny(file) == bytes; }, LongWait);
    }
    std::function<bool(const std::string&)> notFiller() const {
        return [this](const std::string& name) { return !disk_->isFiller(name); };
    }
    void clickSlower() { x().Click(window(), CentreX(SlowerButton), CentreY(SlowerButton), Button1); }

    std::unique_ptr<FullDisk> disk_;
};

TEST_F(FullDiskGame, ExistingRecordsAreRewrittenInPlaceWithoutAnError) {
    ASSERT_TRUE(disk_->fill()) << disk_->whyNot();
    startGame();
    ASSERT_TRUE(waitForGameWindow());
    x().WatchTopLevelMaps();

    ASSERT_EQ(player().winRound(Hand::Keys).size(), 2u);
    ASSERT_TRUE(WaitForTitle("Lv.0 成功")) << "title: " << title();
    EXPECT_TRUE(fileHolds(recFile(), BestZero)) << "rec.bin holds " << DescribeFile(recFile());
    clickSlower();
    EXPECT_TRUE(fileHolds(speedFile(), SpeedFour)) << "speed.bin holds " << DescribeFile(speedFile());

    EXPECT_FALSE(disk_->hasRoom()) << "the saves were not made on a full disk";
    EXPECT_EQ(x().TopLevelMapsSinceWatch(), 0) << "a window (an error box?) showed";
    EXPECT_EQ(ReadText(stderrFile()).find("Pellamo:"), std::string::npos) << ReadText(stderrFile());
    expectTheNextRoundPlays(3);
    // A save that fell back to writing in place removes its temporary file.
    EXPECT_EQ(NamesIn(folder_.Work(), notFiller()), (std::vector<std::string>{"rec.bin", "speed.bin"}));
}

TEST_F(FullDiskGame, RecordsRemovedDuringPlayCannotBeMadeAgainAndTheBoxSaysSo) {
    startGame();
    ASSERT_TRUE(waitForGameWindow());
    // The player clears the records while the game runs; then the disk fills up.
    std::filesystem::remove(recFile());
    std::filesystem::remove(speedFile());
    ASSERT_TRUE(disk_->fill()) << disk_->whyNot();

    ASSERT_TRUE(winRoundWhoseSaveFails());
    ASSERT_TRUE(WaitForTitle("Lv.0 成功")) << "title: " << title();
    const auto bestBox = waitForErrorBox(x(), LongWait);
    ASSERT_TRUE(bestBox) << "no error box for the failed save of rec.bin";
    EXPECT_TRUE(stderrSays(stderrFile(), cannotCreate("rec.bin"))) << ReadText(stderrFile());
    ASSERT_TRUE(closeWithReturn(x(), *bestBox)) << "Return did not close the box";

    x().Focus(window(), 2, 2);
    clickSlower();
    const auto speedBox = waitForErrorBox(x(), LongWait);
    ASSERT_TRUE(speedBox) << "no error box for the failed save of speed.bin";
    EXPECT_TRUE(stderrSays(stderrFile(), cannotCreate("speed.bin"))) << ReadText(stderrFile());
    ASSERT_TRUE(closeWithReturn(x(), *speedBox)) << "Return did not close the box";

    EXPECT_FALSE(game_->HasExited());
    expectTheNextRoundPlays(3);
    // The failed saves leave neither temporaries nor empty records behind.
    EXPECT_EQ(NamesIn(folder_.Work(), notFiller()), std::vector<std::string>{})
        << "rec.bin: " << DescribeFile(recFile()) << ", speed.bin: " << DescribeFile(speedFile());
}

}  // namespace
}  // namespace pellamo::hardening
