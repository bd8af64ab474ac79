// A record the player made read-only stays as it is. The game runs as an
// ordinary user in a folder that user may write to, but rec.bin belongs to
// root with mode 0444: a won round that beats Best cannot be saved, and the
// game says so in its error box and plays on. Replacing the file through a
// temporary and a rename would work (the folder allows it), and is exactly
// what must not happen.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "records/Records.h"
#include "tests/e2e/ErrorBox.h"
#include "tests/hardening/HardeningFixture.h"
#include "tests/hardening/RecordBytes.h"
#include "tests/support/LaunchAs.h"

namespace pellamo::hardening {

using namespace testsupport;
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
    WriteBytes(RecFile(), BestMinusOne);
    std::filesystem::permissions(RecFile(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                std::filesystem::perms::others_read);
    WriteBytes(SpeedFile(), SpeedThree);
    GiveTo(SpeedFile(), *nobody);

    GameLaunch launch = LaunchSettings();
    LaunchAs(launch, *nobody, folder_.Root());
    StartGame(launch);
    ASSERT_TRUE(WaitForGameWindow()) << ReadText(StderrFile());
    ASSERT_TRUE(WinRoundWhoseSaveFails());
    ASSERT_TRUE(WaitForTitle("Lv.0 成功")) << "title: " << Title();
    const auto box = WaitForErrorBox(X(), LongWait);

    struct stat record = {};
    ASSERT_EQ(::stat(RecFile().c_str(), &record), 0);
    EXPECT_EQ(DescribeFile(RecFile()), "FF FF 00") << "the read-only record was rewritten";
    EXPECT_EQ(record.st_uid, 0u) << "the read-only record was replaced by a file of uid " << record.st_uid;
    EXPECT_EQ(record.st_mode & 07777, 0444u);
    EXPECT_EQ(DescribeFile(SpeedFile()), "03 00 00");

    ASSERT_TRUE(box) << "no error box for the save that could not be made";
    EXPECT_TRUE(StderrSays(StderrFile(), CannotCreate(records::BestFileName)));
    ASSERT_TRUE(CloseWithReturn(X(), *box)) << "Return did not close the box";
    ExpectTheNextRoundPlays(3);
}

}  // namespace
}  // namespace pellamo::hardening
