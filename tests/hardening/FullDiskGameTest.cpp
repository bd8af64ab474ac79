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
        disk_ = std::make_unique<FullDisk>(folder_.work());
        if (!disk_->mounted()) GTEST_SKIP() << disk_->whyNot();
        writeBytes(recFile(), BestMinusOne);
        writeBytes(speedFile(), SpeedThree);
    }
    void TearDown() override {
        HardeningGameTest::TearDown();  // ends the game before its disk goes
        disk_.reset();
    }

    bool fileHolds(const std::filesystem::path& file, const Bytes& bytes) {
        return pollUntil([&] { return readBytes(file) == bytes; }, LongWait);
    }
    std::function<bool(const std::string&)> notFiller() const {
        return [this](const std::string& name) { return !disk_->isFiller(name); };
    }
    void clickSlower() { x().click(window(), centreX(SlowerButton), centreY(SlowerButton), Button1); }

    std::unique_ptr<FullDisk> disk_;
};

TEST_F(FullDiskGame, ExistingRecordsAreRewrittenInPlaceWithoutAnError) {
    ASSERT_TRUE(disk_->fill()) << disk_->whyNot();
    startGame();
    ASSERT_TRUE(waitForGameWindow());
    x().watchTopLevelMaps();

    ASSERT_EQ(player().winRound(Hand::Keys).size(), 2u);
    ASSERT_TRUE(waitForTitle("Lv.0 成功")) << "title: " << title();
    EXPECT_TRUE(fileHolds(recFile(), BestZero)) << "rec.bin holds " << describeFile(recFile());
    clickSlower();
    EXPECT_TRUE(fileHolds(speedFile(), SpeedFour)) << "speed.bin holds " << describeFile(speedFile());

    EXPECT_FALSE(disk_->hasRoom()) << "the saves were not made on a full disk";
    EXPECT_EQ(x().topLevelMapsSinceWatch(), 0) << "a window (an error box?) showed";
    EXPECT_EQ(readText(stderrFile()).find("Pellamo:"), std::string::npos) << readText(stderrFile());
    expectTheNextRoundPlays(3);
    // A save that fell back to writing in place removes its temporary file.
    EXPECT_EQ(namesIn(folder_.work(), notFiller()), (std::vector<std::string>{"rec.bin", "speed.bin"}));
}

TEST_F(FullDiskGame, RecordsRemovedDuringPlayCannotBeMadeAgainAndTheBoxSaysSo) {
    startGame();
    ASSERT_TRUE(waitForGameWindow());
    // The player clears the records while the game runs; then the disk fills up.
    std::filesystem::remove(recFile());
    std::filesystem::remove(speedFile());
    ASSERT_TRUE(disk_->fill()) << disk_->whyNot();

    ASSERT_TRUE(winRoundWhoseSaveFails());
    ASSERT_TRUE(waitForTitle("Lv.0 成功")) << "title: " << title();
    const auto bestBox = waitForErrorBox(x(), LongWait);
    ASSERT_TRUE(bestBox) << "no error box for the failed save of rec.bin";
    EXPECT_TRUE(stderrSays(stderrFile(), cannotCreate("rec.bin"))) << readText(stderrFile());
    ASSERT_TRUE(closeWithReturn(x(), *bestBox)) << "Return did not close the box";

    x().focus(window(), 2, 2);
    clickSlower();
    const auto speedBox = waitForErrorBox(x(), LongWait);
    ASSERT_TRUE(speedBox) << "no error box for the failed save of speed.bin";
    EXPECT_TRUE(stderrSays(stderrFile(), cannotCreate("speed.bin"))) << readText(stderrFile());
    ASSERT_TRUE(closeWithReturn(x(), *speedBox)) << "Return did not close the box";

    EXPECT_FALSE(game_->hasExited());
    expectTheNextRoundPlays(3);
    // The failed saves leave neither temporaries nor empty records behind.
    EXPECT_EQ(namesIn(folder_.work(), notFiller()), std::vector<std::string>{})
        << "rec.bin: " << describeFile(recFile()) << ", speed.bin: " << describeFile(speedFile());
}

}  // namespace
}  // namespace pellamo::hardening
