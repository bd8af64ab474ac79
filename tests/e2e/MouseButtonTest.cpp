// Only the left button plays: the middle and right buttons do nothing anywhere.
#include <gtest/gtest.h>

#include "tests/e2e/GameFixture.h"

namespace pellamo::e2e {

using namespace testsupport;
using namespace std::chrono_literals;
namespace {

// Long enough for a started round's first note or an answer's light to show.
constexpr auto QuietSpan = 1s;

class OtherButtonTest : public GameTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(OtherButtonTest, NeitherStartsARoundNorAnswersAPad) {
    const unsigned button = GetParam();
    StartGame();
    ASSERT_TRUE(WaitForGameWindow());
    const Screenshot before = X().Capture(GameWindow());

    X().Click(GameWindow(), CentreX(StartPicture), CentreY(StartPicture), button);
    EXPECT_TRUE(Watcher().NotesDuring(QuietSpan).empty()) << "button " << button << " on START played notes";
    EXPECT_TRUE(X().Capture(GameWindow()).SameArea(before, StartPicture)) << "the title screen went away";

    // The left button on the same spot does start a round, so the click landed.
    ThePlayer().StartWithClick();
    const Playback playback = Watcher().ReadPlayback(LongWait);
    ASSERT_TRUE(playback.finished);
    ASSERT_EQ(playback.notes.size(), 2u) << Describe(playback.notes);

    const Rect expected = Pad(playback.notes[0]).area;
    X().Click(GameWindow(), CentreX(expected), CentreY(expected), button);
    EXPECT_TRUE(Watcher().NotesDuring(QuietSpan).empty()) << "button " << button << " on a pad answered it";

    ASSERT_TRUE(ThePlayer().AnswerAll(playback.notes, Hand::Clicks));
    EXPECT_TRUE(WaitForTitle("Lv.0 成功")) << "title: " << Title();
}

INSTANTIATE_TEST_SUITE_P(MiddleAndRight, OtherButtonTest, ::testing::Values(Button2, Button3),
                         [](const auto& info) { return info.param == Button2 ? "Middle" : "Right"; });

}  // namespace
}  // namespace pellamo::e2e
