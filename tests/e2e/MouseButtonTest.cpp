// Only the left button plays: the middle and right buttons do nothing anywhere.
#include <gtest/gtest.h>

#include "GameFixture.h"

namespace pellamo::e2e {
namespace {

// Long enough for a started round's first note or an answer's light to show.
constexpr auto QuietSpan = 1s;

class OtherButtonTest : public GameTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(OtherButtonTest, NeitherStartsARoundNorAnswersAPad) {
    const unsigned button = GetParam();
    startGame();
    ASSERT_TRUE(waitForGameWindow());
    const Screenshot before = x().Capture(window());

    x().Click(window(), CentreX(StartPicture), CentreY(StartPicture), button);
    EXPECT_TRUE(watcher().notesDuring(QuietSpan).empty()) << "button " << button << " on START played notes";
    EXPECT_TRUE(x().Capture(window()).SameArea(before, StartPicture)) << "the title screen went away";

    // The left button on the same spot does start a round, so the click landed.
    player().startWithClick();
    const Playback playback = watcher().readPlayback(LongWait);
    ASSERT_TRUE(playback.finished);
    ASSERT_EQ(playback.notes.size(), 2u) << Describe(playback.notes);

    const Rect expected = Pad(playback.notes[0]).area;
    x().Click(window(), CentreX(expected), CentreY(expected), button);
    EXPECT_TRUE(watcher().notesDuring(QuietSpan).empty()) << "button " << button << " on a pad answered it";

    ASSERT_TRUE(player().answerAll(playback.notes, Hand::Clicks));
    EXPECT_TRUE(WaitForTitle("Lv.0 成功")) << "title: " << title();
}

INSTANTIATE_TEST_SUITE_P(MiddleAndRight, OtherButtonTest, ::testing::Values(Button2, Button3),
                         [](const auto& info) { return info.param == Button2 ? "Middle" : "Right"; });

}  // namespace
}  // namespace pellamo::e2e
