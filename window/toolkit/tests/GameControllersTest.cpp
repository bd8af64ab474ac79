/*
 * Checks, without a pad or any SDL events, how a controller button maps to a virtual key and how a
 * moving stick becomes one arrow key per push. Both tests walk a table and use EXPECT, so a
 * failing row is reported by its button number or name and the rest still run. Stick rows pass
 * through KeysAlong, which replays a path and collects the keys for comparison.
 */
#include <vector>

#include "window/toolkit/GameControllers.h"
#include "window/toolkit/Keys.h"
#include "window/toolkit/StickPush.h"
#include "window/toolkit/tests/TestSupport.h"

namespace pellamo::toolkit::testing {
namespace {

TEST(VirtualKeyFromControllerButton, TheDpadIsTheArrowsSouthAndStartAreReturn) {
    // INVALID and MAX name no real button, yet they too must fall through to 0.
    const struct {
        int button;
        int key;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, VkUp},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VkRight},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VkDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VkLeft},
        {SDL_CONTROLLER_BUTTON_A, VkReturn},
        {SDL_CONTROLLER_BUTTON_START, VkReturn},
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
    for (const auto& c : cases) EXPECT_EQ(VirtualKeyFromControllerButton(c.button), c.key) << c.button;
}

// A path of the stick, one axis move at a time, and the keys it must give.
struct StickCase {
    const char* name;
    std::vector<SDL_Point> path;  // each point moves x, then y
    std::vector<int> keys;
};

// Starts from a fresh, centred stick, so no push carries over between rows. Zero results are
// dropped, leaving only the keys in the order they came.
std::vector<int> KeysAlong(const std::vector<SDL_Point>& path) {
    StickPush stick;
    std::vector<int> keys;
    for (const SDL_Point& at : path) {
        // A braced list is evaluated left to right, so MoveX always runs before MoveY; the
        // expected keys depend on that order.
        for (const int key : {stick.MoveX(at.x), stick.MoveY(at.y)}) {
            if (key != 0) keys.push_back(key);
        }
    }
    return keys;
}

// -Rim is -32767, one short of the axis minimum, so EachDirection spells out -32768 itself.
constexpr int Rim = 32767, Push = StickPush::PushAt, Centre = StickPush::CentreWithin;

// In DriftingAroundTheThreshold, 16584 gives VkRight, and 8193 is still outside the centre, so the
// final 16384 adds nothing. BackToTheCentreEdgeRearms returns to exactly 8192, which counts as
// centred, so its second 16384 is a new push.
const StickCase stickCases[] = {
    {"EachDirection",
     {{0, -Rim}, {0, 0}, {Rim, 0}, {0, 0}, {0, Rim}, {0, 0}, {-32768, 0}, {0, 0}},
     {VkUp, VkRight, VkDown, VkLeft}},
    {"HeldAtTheRim", {{Rim, 0}, {Rim, 0}, {32000, 100}, {Rim, -50}}, {VkRight}},
    {"JustPastTheThreshold", {{Push, 0}, {0, 0}, {Push - 1, 0}}, {VkRight}},
    {"DriftingAroundTheThreshold",
     {{Push + 200, 0}, {Push - 300, 0}, {Push + 100, 0}, {Centre + 1, 0}, {Push, 0}},
     {VkRight}},
    {"BackToTheCentreEdgeRearms", {{Push, 0}, {Centre, 0}, {Push, 0}}, {VkRight, VkRight}},
    {"SlidingRoundTheRimIsOnePush",
     {{Rim, 0}, {Rim, -Rim}, {0, -Rim}, {-Rim, -Rim}, {-Rim, 0}, {-Rim, Rim}, {0, Rim}},
     {VkRight}},
    {"ADiagonalIsItsStrongerAxis",
     {{14000, -15000}, {14000, -25000}, {0, 0}, {-15000, 12000}, {-25000, 14000}, {0, 0}},
     {VkUp, VkLeft}},
    {"NoiseNearTheCentreIsNothing", {{Centre, -Centre}, {-4000, 7000}, {Push - 1, Push - 1}, {0, 0}}, {}},
    // Each axis reports on its own, x first here: the stick passes through
    // every point between, and a push starts with the axis that makes it.
    {"OneAxisAtATime", {{Rim, Rim}}, {VkRight}},
};

TEST(StickPush, OneKeyPerPush) {
    for (const StickCase& c : stickCases) EXPECT_EQ(KeysAlong(c.path), c.keys) << c.name;
}

}  // namespace
}  // namespace pellamo::toolkit::testing
