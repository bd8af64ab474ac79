/*
 * Checks how a whole-number window scale is chosen from two text hints and the usable screen size.
 * A valid gdkScale decides; otherwise xftDpi divided by 96 and rounded down does, and without a
 * valid hint the scale is 1. The result is then lowered until the design fits the screen, but not
 * below 1.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "toolkit/desktop/ScaleChoice.h"

namespace pellamo::toolkit {
namespace {

constexpr PixelSize Design{145, 145};
constexpr PixelSize LargeScreen{3840, 2160};

struct ScaleCase {
    const char* name;
    // nullopt means the hint is absent, which is a different input from an empty string; both
    // occur in the table.
    std::optional<std::string> gdkScale;
    std::optional<std::string> xftDpi;
    // The tighter side sets the limit: 2160 / 145 gives 14 on the large screen, and 400 / 145
    // gives 2 however wide the screen is. A 100 x 100 screen would give 0, which is raised to 1.
    PixelSize usable;
    int expected;
};

// GoogleTest finds this through the namespace of ScaleCase and prints the case's name in its
// messages.
void PrintTo(const ScaleCase& scaleCase, std::ostream* out) { *out << scaleCase.name; }

// 191.9 / 96 is just under 2 and gives 1, so the fraction is dropped after the division. Malformed
// text such as "192dpi" or "1e9" is ignored as a whole, not read up to the bad character. Numbers
// too large for int or double are still valid hints and end at the screen's limit of 14.
const ScaleCase scaleCases[] = {
    {"NothingSaid", std::nullopt, std::nullopt, LargeScreen, 1},
    {"Dpi96", std::nullopt, "96", LargeScreen, 1},
    {"Dpi144RoundsDown", std::nullopt, "144", LargeScreen, 1},
    {"Dpi192", std::nullopt, "192", LargeScreen, 2},
    {"Dpi288", std::nullopt, "288", LargeScreen, 3},
    {"DpiWithFraction", std::nullopt, "191.9", LargeScreen, 1},
    {"DpiWithBlanks", std::nullopt, "  192\t", LargeScreen, 2},
    {"DpiBelow96", std::nullopt, "72", LargeScreen, 1},
    {"DpiZero", std::nullopt, "0", LargeScreen, 1},
    {"DpiNegative", std::nullopt, "-192", LargeScreen, 1},
    {"DpiGarbage", std::nullopt, "lots", LargeScreen, 1},
    {"DpiEmpty", std::nullopt, "", LargeScreen, 1},
    {"DpiTrailingGarbage", std::nullopt, "192dpi", LargeScreen, 1},
    {"DpiTwoPoints", std::nullopt, "192.0.0", LargeScreen, 1},
    {"DpiExponent", std::nullopt, "1e9", LargeScreen, 1},
    {"DpiHugeFitsTheScreen", std::nullopt, "1000000000", LargeScreen, 14},
    {"DpiLongerThanAnyNumber", std::nullopt, std::string(400, '9'), LargeScreen, 14},
    {"GdkScaleOverridesDpi", "3", "192", LargeScreen, 3},
    {"GdkScaleOneOverridesDpi", "1", "288", LargeScreen, 1},
    {"GdkScaleAlone", "2", std::nullopt, LargeScreen, 2},
    {"GdkScaleZeroLeavesDpi", "0", "192", LargeScreen, 2},
    {"GdkScaleNegativeLeavesDpi", "-2", "192", LargeScreen, 2},
    {"GdkScaleFractionLeavesDpi", "1.5", "96", LargeScreen, 1},
    {"GdkScaleGarbage", "big", std::nullopt, LargeScreen, 1},
    {"GdkScaleEmpty", "", std::nullopt, LargeScreen, 1},
    {"GdkScaleHugeFitsTheScreen", "100000", std::nullopt, LargeScreen, 14},
    {"GdkScaleBeyondInt", "99999999999999999999", std::nullopt, LargeScreen, 14},
    // The height decides on a wide, low screen.
    {"FitsTheShorterSide", "4", std::nullopt, {3840, 400}, 2},
    {"SmallScreenKeepsScale1", "2", std::nullopt, {320, 240}, 1},
    {"ScreenSmallerThanTheWindowStill1", "3", std::nullopt, {100, 100}, 1},
    {"UnknownScreenMeans1", "2", std::nullopt, {0, 0}, 1},
    {"NegativeScreenMeans1", "2", std::nullopt, {-1, -1}, 1},
};

class ScaleChoice : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleChoice, IsAWholeNumberThatFitsTheScreen) {
    const ScaleCase& c = GetParam();
    // Both hints have the same type, so swapping them here would compile; gdkScale comes first.
    EXPECT_EQ(ChooseScale({c.gdkScale, c.xftDpi}, Design, c.usable), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Hints, ScaleChoice, ::testing::ValuesIn(scaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScaleChoiceFit, ADegenerateDesignNeverDividesByZero) {
    EXPECT_EQ(FittingScale(4, {0, 0}, LargeScreen), 1);
    // One side that is not positive is enough to give 1, even though the other is usable and the
    // screen has room for 4.
    EXPECT_EQ(FittingScale(4, {-5, 10}, LargeScreen), 1);
}

}  // namespace
}  // namespace pellamo::toolkit
