/*
 * Checks which control hears a mouse press or release, and with what coordinates. The steps of a
 * case are queued first and handled together afterwards; the handlers append a line per call to a
 * shared log, which is compared as a whole, so a missing, extra or misplaced call fails. A press
 * goes to the topmost visible control under it, and the release of that button follows to the same
 * control wherever the pointer is by then. The last test runs the event loop itself to see a
 * handler's change reach the screen.
 */
#include <string>
#include <vector>

#include "toolkit/forms/Picture.h"
#include "toolkit/input/Keys.h"
#include "toolkit/tests/TestSupport.h"

namespace pellamo::toolkit::testing {
namespace {

// Positions are relative to the form, whereas the handlers receive them relative to their
// control's top left corner.
struct MouseStep {
    Uint32 type;
    int button;
    int x, y;
    int clicks = 1;
};

struct MouseCase {
    const char* name;
    std::vector<MouseStep> steps;
    std::vector<std::string> expected;  // "<control> down|up <button> <x>,<y>"
};

constexpr Uint32 Down = SDL_MOUSEBUTTONDOWN;
constexpr Uint32 Up = SDL_MOUSEBUTTONUP;

// Three controls: `under` at (10,10) 40x40, `over` at (30,30) 40x40 on top of
// it, and `hidden` at (100,100) 20x20, not visible.
class MouseRouting : public ToolkitTest, public ::testing::WithParamInterface<MouseCase> {
protected:
    void SetUp() override {
        // The order matters: controls added later lie on top, so `under` has to be placed before
        // `over`.
        Place(under, "under", 10, 10, 40);
        Place(over, "over", 30, 30, 40);
        Place(hidden, "hidden", 100, 100, 20);
        hidden.SetVisible(false);
    }

    void Place(Picture& control, const std::string& name, int left, int top, int size) {
        control.Left = left;
        control.Top = top;
        control.Width = size;
        control.Height = size;
        // name is captured by value because the handler outlives this call and the string it was
        // given.
        control.OnMouseDown = [this, name](int button, int x, int y) { Record(name, "down", button, x, y); };
        control.OnMouseUp = [this, name](int button, int x, int y) { Record(name, "up", button, x, y); };
        form.Add(control);
    }

    void Record(const std::string& name, const char* what, int button, int x, int y) {
        log.push_back(name + " " + what + " " + std::to_string(button) + " " + std::to_string(x) + "," +
                      std::to_string(y));
    }

    Picture under, over, hidden;
    std::vector<std::string> log;
};

TEST_P(MouseRouting, PressesReachTheRightControl) {
    for (const MouseStep& step : GetParam().steps) {
        PushMouse(form, step.type, step.button, step.x, step.y, step.clicks);
    }
    HandleQueuedEvents(app, form);
    EXPECT_EQ(log, GetParam().expected);
}

// Expected positions are the form position minus the control's corner: 15,17 on `under` at 10,10
// gives 5,7. The point 35,35 is inside both controls and goes to `over`. Column 49 is the last one
// of `under` (10 + 40 - 1), and 70 is the first one beyond `over` (30 + 40). A release is not
// clipped to the control, so it may lie past its size (140 - 10 = 130) or be negative (15 - 30 =
// -15).
const MouseCase mouseCases[] = {
    {"PressOnVisibleControl", {{Down, LeftButton, 15, 17}}, {"under down 1 5,7"}},
    {"TopmostOfOverlapping", {{Down, LeftButton, 35, 35}}, {"over down 1 5,5"}},
    {"LowerControlOutsideTheOverlap", {{Down, LeftButton, 49, 12}}, {"under down 1 39,2"}},
    {"HiddenControlGetsNothing", {{Down, LeftButton, 105, 105}, {Up, LeftButton, 105, 105}}, {}},
    {"OutsideEveryControl", {{Down, LeftButton, 140, 2}, {Up, LeftButton, 140, 2}}, {}},
    {"RightEdgeIsOutside", {{Down, LeftButton, 70, 50}}, {}},
    {"RightButtonPassedOn", {{Down, SDL_BUTTON_RIGHT, 12, 12}}, {"under down 3 2,2"}},
    {"MiddleButtonPassedOn", {{Down, SDL_BUTTON_MIDDLE, 12, 12}}, {"under down 2 2,2"}},
    {"ReleaseOutsideGoesToThePressedControl",
     {{Down, LeftButton, 15, 15}, {Up, LeftButton, 140, 140}},
     {"under down 1 5,5", "under up 1 130,130"}},
    {"ReleaseOverAnotherControlGoesToThePressedControl",
     {{Down, LeftButton, 15, 15}, {Up, LeftButton, 60, 60}},
     {"under down 1 5,5", "under up 1 50,50"}},
    {"ReleaseWithoutPressGoesNowhere", {{Up, LeftButton, 15, 15}}, {}},
    {"PressOutsideThenReleaseOnControlGoesNowhere", {{Down, LeftButton, 140, 2}, {Up, LeftButton, 15, 15}}, {}},
    {"EachPressOfADoubleClickCounts",
     {{Down, LeftButton, 15, 15, 1},
      {Up, LeftButton, 15, 15, 1},
      {Down, LeftButton, 15, 15, 2},
      {Up, LeftButton, 15, 15, 2}},
     {"under down 1 5,5", "under up 1 5,5", "under down 1 5,5", "under up 1 5,5"}},
    {"EachButtonKeepsItsOwnControl",
     {{Down, LeftButton, 15, 15},
      {Down, SDL_BUTTON_RIGHT, 60, 60},
      {Up, LeftButton, 60, 60},
      {Up, SDL_BUTTON_RIGHT, 15, 15}},
     {"under down 1 5,5", "over down 3 30,30", "under up 1 50,50", "over up 3 -15,-15"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, MouseRouting, ::testing::ValuesIn(mouseCases),
                         [](const auto& info) { return std::string(info.param.name); });

using MouseTest = ToolkitTest;

// A handler's change is drawn by the loop once the event has been handled.
TEST_F(MouseTest, LoopRepaintsWhatAPressChanged) {
    Picture pad;
    const auto red = MakeBmp(20, 20, Rgb{255, 0, 0});
    pad.LoadBmp(red.data(), red.size());
    pad.OnMouseDown = [&](int, int, int) { pad.SetVisible(false); };
    form.Add(pad);
    form.Show();
    // Shows that the pad was visible to begin with; otherwise the white at the end would prove
    // nothing. Show() must have painted it, as nothing here calls Repaint().
    ASSERT_EQ(Snapshot(form).At(5, 5), (Rgb{255, 0, 0}));

    PushMouse(form, SDL_MOUSEBUTTONDOWN, LeftButton, 5, 5);
    // Queued behind the press, so the loop handles the press first and then ends instead of
    // waiting for more events.
    PushQuit();
    ASSERT_TRUE(RunUntilQuit(app, form));
    // The quit was already waiting when the press was handled, and still the loop must have
    // repainted before it returned.
    EXPECT_FALSE(form.NeedsRepaint());
    EXPECT_EQ(Snapshot(form).At(5, 5), White);
}

}  // namespace
}  // namespace pellamo::toolkit::testing
