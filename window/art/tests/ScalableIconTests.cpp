// The scalable icon, drawn by a real SVG renderer, shows the resting right
// pad picture it is made from.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ArtFiles.h"

namespace pellamo::art::testing {
namespace {

constexpr int kPadSize = 35;
// Ten renderer pixels a pad pixel: the one at the centre of each block lies
// half a pad pixel from every edge of the drawing, clear of any smoothing.
constexpr int kScale = 10;

TEST(ScalableIcon, RendersAsTheRestingRightPadPictureInsideTheRoundedTile) {
    const testsupport::TempFolder folder("pellamo-art");
    const std::string rendered = (folder.Path() / "icon.png").string();
    const std::string command = "rsvg-convert -w " + std::to_string(kPadSize * kScale) + " -h " +
                                std::to_string(kPadSize * kScale) + " -o '" + rendered + "' '" +
                                ScalableThemeIconFile().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << " (rsvg-convert comes with librsvg2-bin)";
    const DecodedPng icon = DecodePng(testsupport::ReadBytes(rendered));
    ASSERT_EQ(icon.width, kPadSize * kScale);
    ASSERT_EQ(icon.height, kPadSize * kScale);

    const DecodedBmp pad = Decode(ArrowPicture(kRight, false));
    int compared = 0;
    for (int y = 0; y < kPadSize; ++y) {
        for (int x = 0; x < kPadSize; ++x) {
            if (InIconCorner(x, y, kPadSize)) continue;
            const int rx = x * kScale + kScale / 2, ry = y * kScale + kScale / 2;
            ASSERT_EQ(icon.AlphaAt(rx, ry), 255) << x << "," << y;
            ASSERT_EQ(icon.ColourAt(rx, ry), pad.ColourAt(x, y)) << x << "," << y;
            ++compared;
        }
    }
    EXPECT_GT(compared, kPadSize * kPadSize * 9 / 10);
    EXPECT_EQ(icon.AlphaAt(0, 0), 0) << "the corner is cut off";
    EXPECT_EQ(icon.AlphaAt(kPadSize * kScale - 1, kPadSize * kScale - 1), 0) << "the corner is cut off";
}

}  // namespace
}  // namespace pellamo::art::testing
