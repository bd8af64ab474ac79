// The error box's stop sign: a red disc with a white cross on white, the same
// seen from every side, so that it reads as a stop sign at 32 pixels.
#include <gtest/gtest.h>

#include "window/art/tests/ArtFiles.h"

namespace pellamo::art::testing {
namespace {

bool IsRed(Colour c) { return c.r > 180 && c.g < 80 && c.b < 80; }
bool IsWhite(Colour c) { return c.r == 255 && c.g == 255 && c.b == 255; }

TEST(StopPicture, IsARedDiscWithAWhiteCrossOnWhite) {
    const DecodedBmp stop = Decode(StopPicture());
    ASSERT_EQ(stop.width, 32);
    ASSERT_EQ(stop.height, 32);
    for (int corner : {0, 31}) {
        EXPECT_TRUE(IsWhite(stop.ColourAt(corner, 0)));
        EXPECT_TRUE(IsWhite(stop.ColourAt(corner, 31)));
    }
    // The cross's middle and the disc's top, bottom and sides.
    EXPECT_TRUE(IsWhite(stop.ColourAt(16, 16))) << stop.ColourAt(16, 16);
    for (const auto& [x, y] : {std::pair{16, 4}, std::pair{16, 27}, std::pair{4, 16}, std::pair{27, 16}})
        EXPECT_TRUE(IsRed(stop.ColourAt(x, y))) << x << "," << y << " is " << stop.ColourAt(x, y);
    // Along the diagonals the cross's arms are white.
    EXPECT_TRUE(IsWhite(stop.ColourAt(11, 11))) << stop.ColourAt(11, 11);
    EXPECT_TRUE(IsWhite(stop.ColourAt(20, 20))) << stop.ColourAt(20, 20);
    int red = 0;
    for (const Colour c : stop.pixels) red += IsRed(c) ? 1 : 0;
    EXPECT_GT(red, 300);
}

TEST(StopPicture, LooksTheSameMirroredAndTurned) {
    const DecodedBmp stop = Decode(StopPicture());
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Colour c = stop.ColourAt(x, y);
            EXPECT_EQ(c, stop.ColourAt(31 - x, y)) << x << "," << y;
            EXPECT_EQ(c, stop.ColourAt(y, x)) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace pellamo::art::testing
