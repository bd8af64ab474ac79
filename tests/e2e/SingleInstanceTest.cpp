// One copy at a time, keyed on the lock in XDG_RUNTIME_DIR; without a lock, one
// copy still plays.
#include <gtest/gtest.h>

#include "tests/e2e/GameFixture.h"

namespace pellamo::e2e {

using namespace testsupport;
namespace {

TEST_F(GameTest, ASecondCopyLeavesQuietlyAndANewOneStartsOnceTheFirstHasClosed) {
    StartGame();
    ASSERT_TRUE(WaitForGameWindow());

    X().WatchTopLevelMaps();
    GameLaunch secondLaunch = LaunchSettings();
    secondLaunch.stderrFile = folder_.File("second-stderr.txt");
    GameProcess second(secondLaunch);
    const auto secondExit = second.WaitForExit(LongWait);
    ASSERT_TRUE(secondExit) << "the second copy kept running";
    EXPECT_TRUE(secondExit->exited && secondExit->code == 0) << secondExit->Describe() << "; stderr:\n"
                                                             << ReadText(secondLaunch.stderrFile);
    EXPECT_EQ(X().TopLevelMapsSinceWatch(), 0) << "the second copy showed a window";

    // The first copy plays on.
    EXPECT_FALSE(game_->HasExited());
    ThePlayer().StartWithKey(XK_Return);
    const Playback playback = Watcher().ReadPlayback(LongWait);
    EXPECT_TRUE(playback.finished);
    EXPECT_EQ(playback.notes.size(), 2u) << Describe(playback.notes);

    X().RequestClose(GameWindow());
    const auto firstExit = game_->WaitForExit(LongWait);
    ASSERT_TRUE(firstExit) << "the close request did not end the game";
    EXPECT_TRUE(firstExit->exited && firstExit->code == 0) << firstExit->Describe() << "; stderr:\n"
                                                           << ReadText(folder_.File("stderr.txt"));

    GameLaunch thirdLaunch = LaunchSettings();
    thirdLaunch.stderrFile = folder_.File("third-stderr.txt");
    StartGame(thirdLaunch);
    EXPECT_TRUE(WaitForGameWindow()) << "a new copy should start once the first has ended";
}

// A runtime folder that does not exist (a stale XDG_RUNTIME_DIR after su, say)
// gives no lock: the game says so, with the system's reason, and plays rather than leaving silently.
TEST_F(GameTest, WithoutALockTheGameSaysSoAndStartsAnyway) {
    const std::filesystem::path missing = folder_.File("no-such-runtime-folder");
    StartGame({{"XDG_RUNTIME_DIR", missing.string()}});
    ASSERT_TRUE(WaitForGameWindow()) << "stderr:\n" << ReadText(folder_.File("stderr.txt"));
    EXPECT_NE(ReadText(folder_.File("stderr.txt"))
                  .find("Pellamo: cannot lock " + (missing / "Pellamo.lock").string() + " (No such file or directory)"),
              std::string::npos)
        << ReadText(folder_.File("stderr.txt"));
    ThePlayer().StartWithKey(XK_Return);
    EXPECT_TRUE(Watcher().ReadPlayback(LongWait).finished);
}

}  // namespace
}  // namespace pellamo::e2e
