// The launcher (`pellamo`, here the build's copy) when the game folder
// cannot be made: started from a desktop menu nobody reads stderr, so the
// player must see why in the game's own error box. A relative XDG_DATA_HOME
// is ignored, as the XDG base directory rules say.
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "records/Records.h"
#include "tests/e2e/ErrorBox.h"
#include "tests/e2e/GameFixture.h"

namespace pellamo::e2e {

using namespace testsupport;
namespace {

namespace fs = std::filesystem;

class LauncherFolder : public GameTest {
protected:
    std::filesystem::path StderrFile() const { return folder_.File("stderr.txt"); }

    // The launcher in the game's working folder, with this HOME and
    // XDG_DATA_HOME (empty: unset) and nothing of ours.
    GameLaunch LauncherSettings(const fs::path& home, const std::string& dataHome) const {
        GameLaunch launch = LaunchSettings({{"HOME", home.string()}, {"XDG_DATA_HOME", dataHome}});
        launch.binary = PELLAMO_LAUNCHER;
        return launch;
    }

    // The box shows the message, Return closes it, and the game ends with 1.
    void ExpectBoxSayingThenExit(const std::string& message, const std::string& reason) {
        const auto box = WaitForErrorBox(X(), LongWait);
        ASSERT_TRUE(box) << "no error box; stderr:\n" << ReadText(StderrFile());
        EXPECT_GT(StopRedPixels(X().Capture(*box)), 300) << "no red stop sign";
        EXPECT_TRUE(StderrSays(StderrFile(), message)) << ReadText(StderrFile());
        EXPECT_NE(ReadText(StderrFile()).find(reason), std::string::npos) << ReadText(StderrFile());
        EXPECT_TRUE(CloseWithReturn(X(), *box));
        const auto status = game_->WaitForExit(LongWait);
        ASSERT_TRUE(status) << "the game still runs after its box was closed";
        EXPECT_TRUE(status->exited && status->code == 1) << status->Describe();
    }
};

TEST_F(LauncherFolder, AHomeThatIsAFileIsShownInTheErrorBox) {
    const fs::path home = folder_.File("home-is-a-file");
    std::ofstream(home) << "not a folder";
    StartGame(LauncherSettings(home, ""));
    ExpectBoxSayingThenExit("Cannot make the game folder " + (home / ".local/share/pellamo").string(),
                            "Not a directory");
    EXPECT_TRUE(fs::is_regular_file(home));
    EXPECT_TRUE(fs::is_empty(folder_.Work())) << "a record was made in the folder the launcher started in";
}

// A file system mounted read-only in a mount namespace of the launcher's own,
// so that nothing outside the test sees it.
TEST_F(LauncherFolder, ADataHomeOnAReadOnlyFileSystemIsShownInTheErrorBox) {
    if (::geteuid() != 0 || std::system("unshare --mount --propagation private true 2>/dev/null") != 0)
        GTEST_SKIP() << "needs root and mount namespaces to mount a read-only file system";
    const fs::path dataHome = folder_.File("read-only");
    fs::create_directory(dataHome);
    GameLaunch launch = LauncherSettings(folder_.File("home"), dataHome.string());
    launch.binary = "/usr/bin/unshare";
    launch.arguments = {"--mount",
                        "--propagation",
                        "private",
                        "sh",
                        "-c",
                        "mount -t tmpfs -o ro pellamo-read-only \"$1\" && exec \"$2\"",
                        "sh",
                        dataHome.string(),
                        PELLAMO_LAUNCHER};
    StartGame(launch);
    ExpectBoxSayingThenExit("Cannot make the game folder " + (dataHome / "pellamo").string(), "Read-only file system");
    EXPECT_TRUE(fs::is_empty(dataHome));
}

TEST_F(LauncherFolder, ARelativeDataHomeIsIgnored) {
    const fs::path home = folder_.File("home");
    fs::create_directory(home);
    StartGame(LauncherSettings(home, "relative/data"));
    ASSERT_TRUE(WaitForGameWindow()) << "stderr:\n" << ReadText(StderrFile());
    const fs::path gameFolder = home / ".local/share/pellamo";
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(game_->Pid()) + "/cwd"), gameFolder);
    EXPECT_TRUE(fs::is_regular_file(gameFolder / records::BestFileName));
    EXPECT_FALSE(fs::exists(folder_.Work() / "relative")) << "XDG_DATA_HOME was taken from the working folder";
}

}  // namespace
}  // namespace pellamo::e2e
