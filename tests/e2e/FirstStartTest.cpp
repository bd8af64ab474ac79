// The first start in an empty folder: record files created, title screen drawn.
#include <gtest/gtest.h>

#include "records/Records.h"
#include "tests/e2e/GameFixture.h"

namespace pellamo::e2e {

using namespace testsupport;
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST_F(GameTest, FirstStartInAnEmptyFolderCreatesBothRecordsAndShowsTheTitleScreen) {
    StartGame();
    ASSERT_TRUE(WaitForGameWindow());

    const Bytes noBest = {0, 0, 0};
    const Bytes defaultSpeed = {3, 0, 0};
    // The window may show before the files are written, so both are polled. Whole contents are
    // compared, so a missing or half-written file only means another try.
    EXPECT_TRUE(PollUntil([&] { return ReadBytesIfAny(folder_.Work() / records::BestFileName) == noBest; }, LongWait))
        << "rec.bin should be created as 00 00 00";
    EXPECT_TRUE(
        PollUntil([&] { return ReadBytesIfAny(folder_.Work() / records::SpeedFileName) == defaultSpeed; }, LongWait))
        << "speed.bin should be created as 03 00 00";
    EXPECT_EQ(Title(), GameTitle);

    // The pad, label and picture checks below share this one capture, so they judge the same
    // moment.
    const Screenshot shot = X().Capture(GameWindow());
    const PadFrame frame = ReadFrame(shot);
    EXPECT_TRUE(frame.AllResting());
    EXPECT_EQ(frame.status, StatusText::Blank) << "the title screen has no LISTEN or PLAY";
    for (Direction direction : AllDirections) {
        const Rect area = Pad(direction).area;
        // The pad's first column at half height, where its frame runs.
        EXPECT_TRUE(IsPurplish(shot.At(area.x, area.y + area.height / 2)))
            << Name(direction) << " pad's frame is not purple";
    }
    // what only words the failure message; it is not compared with the screen.
    struct LabelCheck {
        const char* what;
        Rect area;
    };
    // One purple pixel is enough, so this proves that something is drawn in each place, not that
    // it reads correctly.
    for (const LabelCheck& label :
         {LabelCheck{"Best:", BestWordLabel}, LabelCheck{"Lv.0", BestLevelLabel},
          LabelCheck{"speed 3", SpeedNumberLabel}, LabelCheck{"△", SlowerButton}, LabelCheck{"▽", FasterButton}})
        EXPECT_GT(shot.Count(label.area, IsPurplish), 0) << "no purple text where " << label.what << " belongs";
    // An unpainted area has a single colour, so more than two means a picture was drawn.
    EXPECT_GT(shot.DistinctColours(StartPicture), 2) << "the START picture is missing";
}

}  // namespace
}  // namespace pellamo::e2e
