// Whole rounds played from the screen: wins by keys and by clicks, a wrong answer.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "records/Records.h"
#include "tests/e2e/GameFixture.h"

namespace pellamo::e2e {

using namespace testsupport;
namespace {

using Bytes = std::vector<std::uint8_t>;

// Modification time in nanoseconds, to tell an untouched file from a rewritten one.
long long ModifiedAt(const std::filesystem::path& file) {
    struct stat info = {};
    // A missing file gives -1, which no file dated after 1970 can equal.
    if (::stat(file.c_str(), &info) != 0) return -1;
    // The LL factor makes the product 64 bits wide: 1,700,000,000 s becomes 1.7e18 ns, within the
    // limit of about 9.2e18.
    return info.st_mtim.tv_sec * 1'000'000'000LL + info.st_mtim.tv_nsec;
}

// Up gives Down and the other directions give Up, so the result never equals the argument.
Direction AnyOtherThan(Direction direction) { return direction == Direction::Up ? Direction::Down : Direction::Up; }

TEST_F(GameTest, WinsLevelZeroByKeysThenLevelOneByClicksAndRecordsTheNewBest) {
    StartGame();
    ASSERT_TRUE(WaitForGameWindow());
    const auto record = folder_.Work() / records::BestFileName;
    // The time is taken only once the game has written all three bytes; read sooner, it could be
    // -1 or change with the first write, and the comparison after the win would fail.
    ASSERT_TRUE(PollUntil([&] { return ReadBytesIfAny(record) == Bytes{0, 0, 0}; }, LongWait));
    const long long createdAt = ModifiedAt(record);

    const auto levelZero = ThePlayer().WinRound(Hand::Keys);
    ASSERT_EQ(levelZero.size(), 2u) << "level 0 plays two notes, or a round went wrong";
    ASSERT_TRUE(WaitForTitle("Lv.0 成功")) << "title: " << Title();
    EXPECT_EQ(ReadBytesIfAny(record), (Bytes{0, 0, 0}));
    // The bytes alone cannot show this, since rewriting the same zeros would leave them equal.
    EXPECT_EQ(ModifiedAt(record), createdAt) << "a level-0 win does not beat best 0, so rec.bin stays untouched";

    // The next round is level 1, started from the START picture this time.
    ThePlayer().StartWithClick();
    const Playback levelOne = Watcher().ReadPlayback(LongWait);
    ASSERT_TRUE(levelOne.finished) << "no PLAY after " << Describe(levelOne.notes);
    ASSERT_EQ(levelOne.notes.size(), 3u) << Describe(levelOne.notes);
    ASSERT_TRUE(ThePlayer().AnswerAll(levelOne.notes, Hand::Clicks));
    EXPECT_TRUE(WaitForTitle("Lv.1 成功")) << "title: " << Title();
    // Reads the file afresh at each poll, as the title can change before the record reaches the
    // disk.
    const auto savedAsLevelOne = [&] { return ReadBytesIfAny(record) == Bytes{1, 0, 0}; };
    EXPECT_TRUE(PollUntil(savedAsLevelOne, LongWait)) << "a level-1 win beats best 0 and is written as 01 00 00";
}

TEST_F(GameTest, AWrongAnswerLosesTheRoundAndTheNextRoundIsLevelZeroAgain) {
    StartGame();
    ASSERT_TRUE(WaitForGameWindow());
    ASSERT_EQ(ThePlayer().WinRound(Hand::Keys).size(), 2u);
    ASSERT_TRUE(WaitForTitle("Lv.0 成功")) << "title: " << Title();

    // Level 1, started with Space: the first answer right, the second wrong.
    ThePlayer().StartWithKey(XK_space);
    const Playback levelOne = Watcher().ReadPlayback(LongWait);
    ASSERT_TRUE(levelOne.finished) << Describe(levelOne.notes);
    // Must stop the test on failure, because notes[0] and notes[1] are indexed below.
    ASSERT_EQ(levelOne.notes.size(), 3u) << Describe(levelOne.notes);
    ASSERT_TRUE(ThePlayer().Answer(levelOne.notes[0], Hand::Keys));
    // If the second note is Left this presses Up, if it is Up this presses Down; the third note is
    // never answered, as the round is already lost.
    ASSERT_TRUE(ThePlayer().Answer(AnyOtherThan(levelOne.notes[1]), Hand::Keys));
    EXPECT_TRUE(WaitForTitle("Lv.1 失敗")) << "title: " << Title();

    ThePlayer().StartWithKey(XK_Return);
    const Playback again = Watcher().ReadPlayback(LongWait);
    EXPECT_TRUE(again.finished);
    // Two notes are level 0's count; a repeat of level 1 would play three.
    EXPECT_EQ(again.notes.size(), 2u) << "after a loss the level is back to 0: " << Describe(again.notes);
}

}  // namespace
}  // namespace pellamo::e2e
