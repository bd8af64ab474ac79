#include <cstdlib>
#include <vector>

#include "toolkit/input/GameControllers.h"
#include "toolkit/input/PadButtons.h"
#include "toolkit/input/StickPush.h"
#include "toolkit/tests/TestSupport.h"

namespace pellamo::toolkit::testing {
namespace {

TEST(PadButtonOfSdl, TheDpadSouthAndStartAreReportedAndNothingElse) {
    const struct {
        int button;
        int key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, PadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadRight},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadLeft},
        {SDL_CONTROLLER_BUTTON_A, PadSouth},
        {SDL_CONTROLLER_BUTTON_START, PadStart},
        {SDL_CONTROLLER_BUTTON_B, 0},
        {SDL_CONTROLLER_BUTTON_X, 0},
        {SDL_CONTROLLER_BUTTON_Y, 0},
        {SDL_CONTROLLER_BUTTON_BACK, 0},
        {SDL_CONTROLLER_BUTTON_GUIDE, 0},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0},
        {SDL_CONTROLLER_BUTTON_MISC1, 0},
        {SDL_CONTROLLER_BUTTON_PADDLE1, 0},
        {SDL_CONTROLLER_BUTTON_TOUCHPAD, 0},
        {SDL_CONTROLLER_BUTTON_INVALID, 0},
        {SDL_CONTROLLER_BUTTON_MAX, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PadButtonOfSdl(c.button), c.key) << c.button;
}

// A PlayStation or Switch pad read by SDL's HIDAPI drivers sends reports to
// its hidraw node all the time, news or not, and SDL's combined Joy-Cons have
// no node at all: the game has SDL read pads through the kernel's evdev
// drivers instead, unless the player asks for HIDAPI in SDL's own variable.
TEST(GameControllers, ReadsPadsThroughTheKernelsEvdevDriversUnlessThePlayerAsksForHidapi) {
    const struct {
        const char* playersChoice;  // SDL_JOYSTICK_HIDAPI, if set
        bool hidapi;
    } cases[] = {{nullptr, false}, {"1", true}, {"0", false}};
    for (const auto& c : cases) {
        if (c.playersChoice != nullptr) {
            setenv("SDL_JOYSTICK_HIDAPI", c.playersChoice, 1);
        } else {
            unsetenv("SDL_JOYSTICK_HIDAPI");
        }
        GameControllers pads;
        ASSERT_TRUE(pads.Open());
        EXPECT_EQ(SDL_GetHintBoolean(SDL_HINT_JOYSTICK_HIDAPI, SDL_TRUE) == SDL_TRUE, c.hidapi)
            << "SDL_JOYSTICK_HIDAPI=" << (c.playersChoice != nullptr ? c.playersChoice : "(unset)");
    }
    unsetenv("SDL_JOYSTICK_HIDAPI");
}

// A path of the stick, one axis move at a time, and the presses it must give.
struct StickCase {
    const char* name;
    std::vector<SDL_Point> path;  // each point moves x, then y
    std::vector<int> keys;
};

std::vector<int> KeysAlong(const std::vector<SDL_Point>& path) {
    StickPush stick;
    std::vector<int> keys;
    for (const SDL_Point& at : path) {
        for (const int key : {stick.MoveX(at.x), stick.MoveY(at.y)}) {
            if (key != 0) keys.push_back(key);
        }
    }
    return keys;
}

constexpr int Rim = 32767, Push = StickPush::PushAt, Centre = StickPush::CentreWithin;

const StickCase stickCases[] = {
    {"EachDirection",
     {{0, -Rim}, {0, 0}, {Rim, 0}, {0, 0}, {0, Rim}, {0, 0}, {-32768, 0}, {0, 0}},
     {PadUp, PadRight, PadDown, PadLeft}},
    {"HeldAtTheRim", {{Rim, 0}, {Rim, 0}, {32000, 100}, {Rim, -50}}, {PadRight}},
    {"JustPastTheThreshold", {{Push, 0}, {0, 0}, {Push - 1, 0}}, {PadRight}},
    {"DriftingAroundTheThreshold",
     {{Push + 200, 0}, {Push - 300, 0}, {Push + 100, 0}, {Centre + 1, 0}, {Push, 0}},
     {PadRight}},
    {"BackToTheCentreEdgeRearms", {{Push, 0}, {Centre, 0}, {Push, 0}}, {PadRight, PadRight}},
    {"SlidingRoundTheRimIsOnePush",
     {{Rim, 0}, {Rim, -Rim}, {0, -Rim}, {-Rim, -Rim}, {-Rim, 0}, {-Rim, Rim}, {0, Rim}},
     {PadRight}},
    {"ADiagonalIsItsStrongerAxis",
     {{14000, -15000}, {14000, -25000}, {0, 0}, {-15000, 12000}, {-25000, 14000}, {0, 0}},
     {PadUp, PadLeft}},
    {"NoiseNearTheCentreIsNothing", {{Centre, -Centre}, {-4000, 7000}, {Push - 1, Push - 1}, {0, 0}}, {}},
    // Each axis reports on its own, x first here: the stick passes through
    // every point between, and a push starts with the axis that makes it.
    {"OneAxisAtATime", {{Rim, Rim}}, {PadRight}},
};

TEST(StickPush, OnePressPerPush) {
    for (const StickCase& c : stickCases) EXPECT_EQ(KeysAlong(c.path), c.keys) << c.name;
}

// The push point and the centre in SDL's axis units, written out, so that a
// change to either is a change here too: half-way and a quarter of the way.
TEST(StickPush, PushesAtHalfWayAndRearmsWithinAQuarter) {
    EXPECT_EQ(KeysAlong({{16383, 0}, {0, 0}}), std::vector<int>{});
    EXPECT_EQ(KeysAlong({{16384, 0}, {8193, 0}, {16384, 0}}), std::vector<int>{PadRight});
    EXPECT_EQ(KeysAlong({{16384, 0}, {8192, 0}, {16384, 0}}), (std::vector<int>{PadRight, PadRight}));
    EXPECT_EQ(KeysAlong({{0, -16384}, {0, -8192}, {-16384, 0}}), (std::vector<int>{PadUp, PadLeft}));
}

}  // namespace
}  // namespace pellamo::toolkit::testing
