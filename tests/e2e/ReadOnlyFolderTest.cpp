// A working folder where rec.bin can be neither opened nor created: the game
// says so in a box and on stderr, then plays on.
#include <gtest/gtest.h>

#include "ErrorBox.h"
#include "GameFixture.h"
#include "ReadOnlyFolder.h"

namespace pellamo::e2e {
namespace {

// Answers with a key until the pad lights: with blank labels nothing shows when
// the player's turn begins, and an answer given before it is ignored.
bool answerWhenAccepted(XDriver& x, PadWatcher& watcher, Direction direction) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        x.PressKey(Pad(direction).keysym);
        if (watcher.waitUntil([&](const PadFrame& frame) { return frame.lit(direction); }, 500ms)) return true;
    }
    return false;
}

TEST_F(GameTest, ReadOnlyFolderShowsTheErrorThenThePlayableWindow) {
    ReadOnlyFolder readOnly(folder_.Work(), folder_.Runtime());
    if (!readOnly.ready()) GTEST_SKIP() << "no way to make a folder read-only here: " << readOnly.description();
    SCOPED_TRACE("read-only by " + readOnly.description());
    GameLaunch launch = launchSettings();
    readOnly.adjust(launch);
    startGame(launch);

    const auto box = x().WaitForWindow(GameTitle, LongWait);
    ASSERT_TRUE(box) << "no error box titled " << GameTitle;
    const Rect boxSize = x().Geometry(*box);
    EXPECT_FALSE(boxSize.width == WindowSize && boxSize.height == WindowSize)
        << "the game window showed before the error box was closed";
    EXPECT_TRUE(stderrSays(folder_.File("stderr.txt"), cannotCreate("rec.bin")))
        << "stderr: " << ReadText(folder_.File("stderr.txt"));
    EXPECT_TRUE(closeWithReturn(x(), *box)) << "Return did not close the box";

    // Pads are not asked of this title screen: after this error the game draws
    // them only once a round starts, unlike after a normal start.
    ASSERT_TRUE(waitForGameWindow(TitlePads::NotRequired));
    // Without records the best level and the speed are never written to their labels.
    const Screenshot titleScreen = x().Capture(window());
    EXPECT_EQ(titleScreen.Count(BestLevelLabel, IsPurplish), 0) << "the best-level label is not blank";
    EXPECT_EQ(titleScreen.Count(SpeedNumberLabel, IsPurplish), 0) << "the speed label is not blank";
    player().startWithKey(XK_Return);
    const Playback playback = watcher().readNotes(2, LongWait);
    ASSERT_TRUE(playback.finished) << "a level-0 round lights two pads; saw " << Describe(playback.notes);
    const Direction wrong = playback.notes[0] == Direction::Left ? Direction::Right : Direction::Left;
    ASSERT_TRUE(answerWhenAccepted(x(), watcher(), wrong));
    EXPECT_TRUE(WaitForTitle("Lv.0 失敗")) << "title: " << title();
}

}  // namespace
}  // namespace pellamo::e2e
