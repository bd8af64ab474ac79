// The START picture (Image1), read back from the bytes built into the program.
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "window/art/tests/ArtFiles.h"

namespace pellamo::art::testing {
namespace {

constexpr int Size = 35;
constexpr int FirstWordRow = 13;
constexpr int LastWordRow = 19;
constexpr Colour AboutFramePurple{93, 41, 229};
constexpr Colour AboutPaleLavender{225, 215, 250};
constexpr int About = 8;  // how far "about" a colour may stray per channel

class StartPictureTest : public ::testing::Test {
protected:
    DecodedBmp picture = Decode(StartPicture());

    bool IsLetter(int x, int y) const { return picture.ColourAt(x, y) == White; }
    bool OnFrame(int x, int y) const { return x == 0 || y == 0 || x == Size - 1 || y == Size - 1; }
};

TEST_F(StartPictureTest, Is35By35With8BitsAnd256Colours) {
    EXPECT_EQ(picture.width, Size);
    EXPECT_EQ(picture.height, Size);
    EXPECT_EQ(picture.bitsPerPixel, 8);
    EXPECT_EQ(picture.colourTable.size(), 256u);
}

TEST_F(StartPictureTest, HasAOnePixelFrameOfPurple) {
    const Colour frame = picture.ColourAt(0, 0);
    EXPECT_TRUE(Near(frame, AboutFramePurple, About)) << frame;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
            if (OnFrame(x, y)) {
                EXPECT_EQ(picture.ColourAt(x, y), frame) << x << "," << y;
            }
    // One pixel wide: the ring inside has none of the frame's colour.
    for (int i = 1; i < Size - 1; ++i) {
        EXPECT_NE(picture.ColourAt(i, 1), frame) << i;
        EXPECT_NE(picture.ColourAt(1, i), frame) << i;
        EXPECT_NE(picture.ColourAt(i, Size - 2), frame) << i;
        EXPECT_NE(picture.ColourAt(Size - 2, i), frame) << i;
    }
}

TEST_F(StartPictureTest, WhiteLettersFillRows13To19AndNoOthers) {
    for (int y = 0; y < Size; ++y) {
        int letterPixels = 0;
        for (int x = 0; x < Size; ++x) letterPixels += IsLetter(x, y);
        if (y >= FirstWordRow && y <= LastWordRow) {
            EXPECT_GT(letterPixels, 0) << "row " << y;
        } else {
            EXPECT_EQ(letterPixels, 0) << "row " << y;
        }
    }
}

TEST_F(StartPictureTest, WordSpansNearlyTheFullWidthAndIsCentred) {
    int left = Size, right = -1;
    for (int y = FirstWordRow; y <= LastWordRow; ++y) {
        for (int x = 0; x < Size; ++x) {
            if (!IsLetter(x, y)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    EXPECT_LE(left, 4);
    EXPECT_GE(right, Size - 5);
    EXPECT_LE(std::abs((left + right) - (Size - 1)), 1) << left << ".." << right;
}

TEST_F(StartPictureTest, GroundLightensDiagonallyToPaleLavenderInTheLowerRightCorner) {
    const Colour corner = picture.ColourAt(Size - 2, Size - 2);
    EXPECT_TRUE(Near(corner, AboutPaleLavender, About)) << corner;
    // Along the diagonal, away from the word, every step is at least as light as the last.
    double previous = 0;
    for (int i = 1; i < Size - 1; ++i) {
        if (i >= FirstWordRow - 1 && i <= LastWordRow + 1) continue;
        const double luminance = RelativeLuminance(picture.ColourAt(i, i));
        EXPECT_GE(luminance, previous) << "at " << i;
        previous = luminance;
    }
    const Colour topLeft = picture.ColourAt(1, 1);
    EXPECT_GT(topLeft.b, topLeft.r + 80) << "the ground starts out purple: " << topLeft;
    EXPECT_GT(RelativeLuminance(corner), 3 * RelativeLuminance(topLeft));
}

TEST_F(StartPictureTest, EveryLetterReadsAgainstTheGroundBesideIt) {
    // Large text wants a contrast of 3:1; the ground to the left of each
    // stroke is what the eye compares the white with.
    for (int y = FirstWordRow; y <= LastWordRow; ++y) {
        for (int x = 1; x < Size - 1; ++x) {
            if (!IsLetter(x, y) || IsLetter(x - 1, y)) continue;
            const Colour beside = picture.ColourAt(x - 1, y);
            EXPECT_GE(ContrastRatio(White, beside), 3.0) << "left of " << x << "," << y << ": " << beside;
        }
    }
}

}  // namespace
}  // namespace pellamo::art::testing
