// One copy at a time, keyed on the lock in XDG_RUNTIME_DIR; without a lock, one
// copy still plays.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace pellamo::e2e {
namespace {

TEST_F(GameTest, ASecondCopyLeavesQuietlyAndANewOneStartsOnceTheFirstHasClosed) {
    startGame();
    ASSERT_TRUE(waitForGameWindow());

    x().WatchTopLevelMaps();
    GameLaunch secondLaunch = launchSettings();
    secondLaunch.stderrFile = folder_.File("second-stderr.txt");
    GameProcess second(secondLaunch);
    const auto secondExit = second.WaitForExit(LongWait);
    ASSERT_TRUE(secondExit) << "the second copy kept running";
    EXPECT_TRUE(secondExit->exited && secondExit->code == 0)
        << secondExit->Describe() << "; stderr:\n" << ReadText(secondLaunch.stderrFile);
    EXPECT_EQ(x().TopLevelMapsSinceWatch(), 0) << "the second copy showed a window";

    // The first copy plays on.
    EXPECT_FALSE(game_->HasExited());
    player().startWithKey(XK_Return);
    const Playback playback = watcher().readPlayback(LongWait);
    EXPECT_TRUE(playback.finished);
    EXPECT_EQ(playback.notes.size(), 2u) << Describe(playback.notes);

    x().RequestClose(window());
    const auto firstExit = game_->WaitForExit(LongWait);
    ASSERT_TRUE(firstExit) << "the close request did not end the game";
    EXPECT_TRUE(firstExit->exited && firstExit->code == 0)
        << firstExit->Describe() << "; stderr:\n" << ReadText(folder_.File("stderr.txt"));

    GameLaunch thirdLaunch = launchSettings();
    thirdLaunch.stderrFile = folder_.File("third-stderr.txt");
    startGame(thirdLaunch);
    EXPECT_TRUE(waitForGameWindow()) << "a new copy should start once the first has ended";
}

// A runtime folder that does not exist (a stale XDG_RUNTIME_DIR after su, say)
// gives no lock: the game says so and plays rather than leaving silently.
TEST_F(GameTest, WithoutALockTheGameSaysSoAndStartsAnyway) {
    const std::filesystem::path missing = folder_.File("no-such-runtime-folder");
    startGame({{"XDG_RUNTIME_DIR", missing.string()}});
    ASSERT_TRUE(waitForGameWindow()) << "stderr:\n" << ReadText(folder_.File("stderr.txt"));
    EXPECT_NE(ReadText(folder_.File("stderr.txt")).find("Pellamo: cannot lock " + (missing / "Pellamo.lock").string()),
              std::string::npos)
        << ReadText(folder_.File("stderr.txt"));
    player().startWithKey(XK_Return);
    EXPECT_TRUE(watcher().readPlayback(LongWait).finished);
}

}  // namespace
}  // namespace pellamo::e2e
