// The speed buttons on the title screen and what they write to speed.bin.
#include <gtest/gtest.h>

#include "records/Records.h"
#include "tests/e2e/GameFixture.h"

namespace pellamo::e2e {

using namespace testsupport;
using namespace std::chrono_literals;
namespace {

using Bytes = std::vector<std::uint8_t>;

// How long an ineffective click gets to (wrongly) write the file.
constexpr auto QuietSpan = 1s;

// The stored number runs opposite to the names: the tests expect Slower to add one, up to 9, and
// Faster to take one away, down to 0.
enum class SpeedButton { Slower, Faster };

// One click with its outcome. expectedSpeed is the resulting number, not a step, so a click that
// must do nothing repeats the speed before it; that equality decides how ClickAndExpect waits.
struct SpeedClick {
    SpeedButton target;
    unsigned button;
    int expectedSpeed;  // in speed.bin after the click
};

class SpeedButtonTest : public GameTest {
protected:
    std::filesystem::path SpeedFile() const { return folder_.Work() / records::SpeedFileName; }

    // Clicks, then waits for the file to hold the speed: polled when it should
    // change, watched for a while when it should stay.
    void ClickAndExpect(const SpeedClick& step, int speedBefore) {
        const Rect area = step.target == SpeedButton::Slower ? SlowerButton : FasterButton;
        X().Click(GameWindow(), CentreX(area), CentreY(area), step.button);
        // The record is compared whole, three bytes with the speed first, so a file of another
        // length does not match either.
        const Bytes expected = {static_cast<std::uint8_t>(step.expectedSpeed), 0, 0};
        if (step.expectedSpeed != speedBefore) {
            EXPECT_TRUE(PollUntil([&] { return ReadBytesIfAny(SpeedFile()) == expected; }, LongWait))
                << "expected speed " << step.expectedSpeed;
        } else {
            // PollUntil returns as soon as the bytes differ, so its failure over the full span is
            // the success here.
            bool stayed = !PollUntil([&] { return ReadBytesIfAny(SpeedFile()) != expected; }, QuietSpan);
            EXPECT_TRUE(stayed) << "speed should stay " << speedBefore << " after button " << step.button;
        }
    }

    // Carries the expected speed from step to step without reading it back. A failed EXPECT does
    // not end the loop, so later clicks are still judged against the planned sequence.
    void Play(const std::vector<SpeedClick>& steps, int startSpeed) {
        int speed = startSpeed;
        for (const SpeedClick& step : steps) {
            SCOPED_TRACE("click " + std::string(step.target == SpeedButton::Slower ? "slower" : "faster") +
                         " with button " + std::to_string(step.button) + " from speed " + std::to_string(speed));
            ClickAndExpect(step, speed);
            speed = step.expectedSpeed;
        }
    }

    // Returns a bool because gtest's ASSERT macros need a void function; callers assert on the
    // result. Waiting for the first record also matters to steps that expect no change, which
    // would otherwise take its creation for a change.
    bool StartAtDefaultSpeed() {
        StartGame();
        if (!WaitForGameWindow()) return false;
        return PollUntil([&] { return ReadBytesIfAny(SpeedFile()) == Bytes{3, 0, 0}; }, LongWait);
    }
};

TEST_F(SpeedButtonTest, LeftClickStepsTheSpeedAndOtherButtonsChangeNothing) {
    ASSERT_TRUE(StartAtDefaultSpeed());
    // Both label checks below compare with this picture, so it must be taken before the first
    // click.
    const Screenshot atThree = X().Capture(GameWindow());

    Play({{SpeedButton::Slower, Button3, 3}, {SpeedButton::Faster, Button3, 3}, {SpeedButton::Slower, Button1, 4}}, 3);
    // The file was already checked in Play; the label is polled separately because the redraw may
    // come later than the write.
    EXPECT_TRUE(PollUntil([&] { return !X().Capture(GameWindow()).SameArea(atThree, SpeedNumberLabel); }, ShortWait))
        << "the speed label still shows the old number";

    Play({{SpeedButton::Faster, Button1, 3}}, 4);
    EXPECT_TRUE(PollUntil([&] { return X().Capture(GameWindow()).SameArea(atThree, SpeedNumberLabel); }, ShortWait))
        << "back at 3, the speed label should look as it did at the start";
}

TEST_F(SpeedButtonTest, SpeedStopsAtZeroAndAtNine) {
    ASSERT_TRUE(StartAtDefaultSpeed());
    std::vector<SpeedClick> steps;
    // From 3 this queues 2, 1, 0 and one more click that must stay at 0, then 1 to 9 and one more
    // that must stay at 9: 14 clicks.
    for (int speed = 2; speed >= 0; --speed) steps.push_back({SpeedButton::Faster, Button1, speed});
    steps.push_back({SpeedButton::Faster, Button1, 0});
    for (int speed = 1; speed <= 9; ++speed) steps.push_back({SpeedButton::Slower, Button1, speed});
    steps.push_back({SpeedButton::Slower, Button1, 9});
    Play(steps, 3);
}

}  // namespace
}  // namespace pellamo::e2e
