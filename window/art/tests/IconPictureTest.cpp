// The program's icon: the window's own, built into the program, and the
// desktop's at every size, read back from the PNG files the build drew.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "window/art/tests/ArtFiles.h"

namespace pellamo::art::testing {
namespace {

TEST(IconPictureLookup, TheWindowIconIs32By32InTrueColour) {
    const DecodedBmp icon = Decode(IconPicture(32));
    EXPECT_EQ(icon.width, 32);
    EXPECT_EQ(icon.height, 32);
    EXPECT_TRUE(icon.bitsPerPixel == 24 || icon.bitsPerPixel == 32) << icon.bitsPerPixel;
}

TEST(IconPictureLookup, ASizeThatWasNotDrawnHasNoPicture) {
    for (int size : {0, -32, 16, 24, 31, 33, 48, 64, 96, 128, 256, 512}) {
        const Blob blob = IconPicture(size);
        EXPECT_EQ(blob.data, nullptr) << size;
        EXPECT_EQ(blob.size, 0u) << size;
    }
}

TEST(IconPictureLookup, At32EveryPixelIsOneOfTheRestingPadColours) {
    // Crisp at the size the window shows: no blended edge colours.
    const DecodedBmp icon = Decode(IconPicture(32));
    const std::set<std::vector<int>> allowed{{255, 255, 255}, {97, 36, 229}, {94, 41, 228}, {114, 68, 231}};
    for (std::size_t i = 0; i < icon.pixels.size(); ++i) {
        const Colour c = icon.pixels[i];
        EXPECT_TRUE(allowed.count({c.r, c.g, c.b})) << "pixel " << i << " is " << c;
    }
}

class EveryIconSize : public ::testing::TestWithParam<int> {
protected:
    int size = GetParam();
    DecodedPng icon = ThemeIcon(GetParam());

    // A point given in the 35-pixel pad picture's units, at this icon's scale.
    Colour AtPadPoint(double x, double y) const {
        const double scale = size / 35.0;
        return icon.ColourAt(static_cast<int>(x * scale), static_cast<int>(y * scale));
    }
};

TEST_P(EveryIconSize, IsSquare) {
    EXPECT_EQ(icon.width, size);
    EXPECT_EQ(icon.height, size);
}

// Only the rounded-off corners of the tile are see-through, and its very
// corner pixels wholly.
TEST_P(EveryIconSize, IsOpaqueSaveTheRoundedCorners) {
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (!InIconCorner(x, y, size)) {
                ASSERT_EQ(icon.AlphaAt(x, y), 255) << x << "," << y;
            }
        }
    }
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
        EXPECT_EQ(icon.AlphaAt(x, y), 0) << x << "," << y;
    EXPECT_EQ(icon.AlphaAt(size / 2, size / 2), 255);
}

TEST_P(EveryIconSize, ShowsTheRestingRightPadInItsColours) {
    EXPECT_EQ(AtPadPoint(0.5, 17.5), FramePurple) << "frame, left";
    EXPECT_EQ(AtPadPoint(17.5, 0.5), FramePurple) << "frame, top";
    EXPECT_EQ(AtPadPoint(34.5, 17.5), FramePurple) << "frame, right";
    EXPECT_EQ(AtPadPoint(17.5, 3.2), White) << "ground above the arrow";
    EXPECT_EQ(AtPadPoint(2.9, 17.5), White) << "ground behind the shaft";
    EXPECT_EQ(AtPadPoint(10.5, 17.5), RestingPurple) << "body in the shaft";
}

TEST_P(EveryIconSize, PointsRight) {
    // The narrow point is the right-most column of the arrow, the shaft's
    // square end (about a third of the height) the left-most.
    std::vector<int> arrowPixelsInColumn(size, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (!InIconCorner(x, y, size) && icon.ColourAt(x, y) != White && icon.ColourAt(x, y) != FramePurple)
                ++arrowPixelsInColumn[x];
    const auto first =
        std::find_if(arrowPixelsInColumn.begin(), arrowPixelsInColumn.end(), [](int n) { return n > 0; });
    const auto last =
        std::find_if(arrowPixelsInColumn.rbegin(), arrowPixelsInColumn.rend(), [](int n) { return n > 0; });
    ASSERT_NE(first, arrowPixelsInColumn.end());
    EXPECT_LE(*last, std::max(2, size / 16)) << "point";
    EXPECT_GE(*first, size / 4) << "end of the shaft";
    EXPECT_LE(*first, size / 2) << "end of the shaft";
}

TEST_P(EveryIconSize, IsMirrorSymmetricTopToBottom) {
    for (int y = 0; y < size / 2; ++y) {
        for (int x = 0; x < size; ++x) {
            const Colour top = icon.ColourAt(x, y);
            const Colour bottom = icon.ColourAt(x, size - 1 - y);
            ASSERT_TRUE(Near(top, bottom, 2)) << x << "," << y << ": " << top << " against " << bottom;
            ASSERT_NEAR(icon.AlphaAt(x, y), icon.AlphaAt(x, size - 1 - y), 2) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, EveryIconSize, ::testing::ValuesIn(IconSizes));

}  // namespace
}  // namespace pellamo::art::testing
