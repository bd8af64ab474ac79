// The scalable icon, drawn by a real SVG renderer, shows the resting right
// pad picture it is made from.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "window/art/tests/ArtFiles.h"

namespace pellamo::art::testing {
namespace {

constexpr int PadSize = 35;
// Ten renderer pixels a pad pixel: the one at the centre of each block lies
// half a pad pixel from every edge of the drawing, clear of any smoothing.
constexpr int Scale = 10;

TEST(ScalableIcon, RendersAsTheRestingRightPadPictureInsideTheRoundedTile) {
    const testsupport::TempFolder folder("pellamo-art");
    const std::string rendered = (folder.Path() / "icon.png").string();
    const std::string command = "rsvg-convert -w " + std::to_string(PadSize * Scale) + " -h " +
                                std::to_string(PadSize * Scale) + " -o '" + rendered + "' '" +
                                ScalableThemeIconFile().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << " (rsvg-convert comes with librsvg2-bin)";
    const DecodedPng icon = DecodePng(testsupport::ReadBytes(rendered));
    ASSERT_EQ(icon.width, PadSize * Scale);
    ASSERT_EQ(icon.height, PadSize * Scale);

    const DecodedBmp pad = Decode(ArrowPicture(Right, false));
    int compared = 0;
    for (int y = 0; y < PadSize; ++y) {
        for (int x = 0; x < PadSize; ++x) {
            if (InIconCorner(x, y, PadSize)) continue;
            const int rx = x * Scale + Scale / 2, ry = y * Scale + Scale / 2;
            ASSERT_EQ(icon.AlphaAt(rx, ry), 255) << x << "," << y;
            ASSERT_EQ(icon.ColourAt(rx, ry), pad.ColourAt(x, y)) << x << "," << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, PadSize * PadSize * 9 / 10);
    EXPECT_EQ(icon.AlphaAt(0, 0), 0) << "the corner is cut off";
    EXPECT_EQ(icon.AlphaAt(PadSize * Scale - 1, PadSize * Scale - 1), 0) << "the corner is cut off";
}

}  // namespace
}  // namespace pellamo::art::testing
