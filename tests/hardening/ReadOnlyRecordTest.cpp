// A record the player made read-only stays as it is. The game runs as an
// ordinary user in a folder that user may write to, but rec.bin belongs to
// root with mode 0444: a won round that beats Best cannot be saved, and the
// game says so in its error box and plays on. Replacing the file through a
// temporary and a rename would work (the folder allows it), and is exactly
// what must not happen.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "ErrorBox.h"
#include "HardeningFixture.h"
#include "tests/support/LaunchAs.h"
#include "RecordBytes.h"

namespace pellamo::hardening {
namespace {

using namespace e2e;

using ReadOnlyRecordGame = HardeningGameTest;

TEST_F(ReadOnlyRecordGame, ABeatenBestLeavesTheReadOnlyRecordAsItIs) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run the game as another user";
    const auto nobody = NobodyUser();
    if (!nobody) GTEST_SKIP() << "no user nobody";

    LetThrough(folder_.Root());
    GiveTo(folder_.Work(), *nobody);
    GiveTo(folder_.Runtime(), *nobody);  // for the game's lock file
    WriteBytes(recFile(), BestMinusOne);
    std::filesystem::permissions(recFile(), std::filesystem::perms::owner_read |
                                                std::filesystem::perms::group_read |
                                                std::filesystem::perms::others_read);
    WriteBytes(speedFile(), SpeedThree);
    GiveTo(speedFile(), *nobody);

    GameLaunch launch = launchSettings();
    LaunchAs(launch, *nobody, folder_.Root());
    startGame(launch);
    ASSERT_TRUE(waitForGameWindow()) << ReadText(stderrFile());
    ASSERT_TRUE(winRoundWhoseSaveFails());
    ASSERT_TRUE(WaitForTitle("Lv.0 成功")) << "title: " << title();
    const auto box = waitForErrorBox(x(), LongWait);

    struct stat record {};
    ASSERT_EQ(::stat(recFile().c_str(), &record), 0);
    EXPECT_EQ(DescribeFile(recFile()), "FF FF 00") << "the read-only record was rewritten";
    EXPECT_EQ(record.st_uid, 0u) << "the read-only record was replaced by a file of uid " << record.st_uid;
    EXPECT_EQ(record.st_mode & 07777, 0444u);
    EXPECT_EQ(DescribeFile(speedFile()), "03 00 00");

    ASSERT_TRUE(box) << "no error box for the save that could not be made";
    EXPECT_TRUE(stderrSays(stderrFile(), cannotCreate("rec.bin")));
    ASSERT_TRUE(closeWithReturn(x(), *box)) << "Return did not close the box";
    expectTheNextRoundPlays(3);
}

}  // namespace
}  // namespace pellamo::hardening
