// A working folder where rec.bin can be neither opened nor created: the game
// says so in a box and on stderr, then plays on.
#include <gtest/gtest.h>

#include "records/Records.h"
#include "tests/e2e/ErrorBox.h"
#include "tests/e2e/GameFixture.h"
#include "tests/e2e/ReadOnlyFolder.h"

namespace pellamo::e2e {

using namespace testsupport;
using namespace std::chrono_literals;
namespace {

// Answers with a key until the pad lights: with blank labels nothing shows when
// the player's turn begins, and an answer given before it is ignored.
bool AnswerWhenAccepted(XDriver& x, PadWatcher& watcher, Direction direction) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        x.PressKey(Pad(direction).keysym);
        if (watcher.WaitUntil([&](const PadFrame& frame) { return frame.Lit(direction); }, 500ms)) return true;
    }
    return false;
}

TEST_F(GameTest, ReadOnlyFolderShowsTheErrorThenThePlayableWindow) {
    ReadOnlyFolder readOnly(folder_.Work(), folder_.Runtime());
    if (!readOnly.Ready()) GTEST_SKIP() << "no way to make a folder read-only here: " << readOnly.Description();
    SCOPED_TRACE("read-only by " + readOnly.Description());
    GameLaunch launch = LaunchSettings();
    readOnly.Adjust(launch);
    StartGame(launch);

    const auto box = X().WaitForWindow(GameTitle, LongWait);
    ASSERT_TRUE(box) << "no error box titled " << GameTitle;
    const Rect boxSize = X().Geometry(*box);
    EXPECT_FALSE(boxSize.width == WindowSize && boxSize.height == WindowSize)
        << "the game window showed before the error box was closed";
    EXPECT_TRUE(StderrSays(folder_.File("stderr.txt"), CannotCreate(records::BestFileName)))
        << "stderr: " << ReadText(folder_.File("stderr.txt"));
    EXPECT_TRUE(CloseWithReturn(X(), *box)) << "Return did not close the box";

    // Pads are not asked of this title screen: after this error the game draws
    // them only once a round starts, unlike after a normal start.
    ASSERT_TRUE(WaitForGameWindow(TitlePads::NotRequired));
    // Without records the best level and the speed are never written to their labels.
    const Screenshot titleScreen = X().Capture(GameWindow());
    EXPECT_EQ(titleScreen.Count(BestLevelLabel, IsPurplish), 0) << "the best-level label is not blank";
    EXPECT_EQ(titleScreen.Count(SpeedNumberLabel, IsPurplish), 0) << "the speed label is not blank";
    ThePlayer().StartWithKey(XK_Return);
    const Playback playback = Watcher().ReadNotes(2, LongWait);
    ASSERT_TRUE(playback.finished) << "a level-0 round lights two pads; saw " << Describe(playback.notes);
    const Direction wrong = playback.notes[0] == Direction::Left ? Direction::Right : Direction::Left;
    ASSERT_TRUE(AnswerWhenAccepted(X(), Watcher(), wrong));
    EXPECT_TRUE(WaitForTitle("Lv.0 失敗")) << "title: " << Title();
}

}  // namespace
}  // namespace pellamo::e2e
