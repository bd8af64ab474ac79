// The eight pad pictures, read back from the bytes built into the program.
#include <algorithm>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "window/art/tests/ArtFiles.h"

namespace pellamo::art::testing {
namespace {

constexpr int Size = 35;
// The middle of columns 0 to 34, with 17 columns on either side.
constexpr int Centre = 17;
constexpr std::uint8_t WhiteIndex = 1;
constexpr std::uint8_t LineIndex = 2;
constexpr std::uint8_t FrameIndex = 3;
constexpr std::uint8_t LitOrRestingIndex = 4;

// How many rings in from the picture's edge (x, y) lies.
int RingOf(int x, int y) { return std::min({x, y, Size - 1 - x, Size - 1 - y}); }

// The ground is white on a resting pad and takes entry 4 on a lit one, where the arrow's body
// becomes white instead.
std::uint8_t GroundIndex(bool lit) { return lit ? LitOrRestingIndex : WhiteIndex; }

// Turns a Size x Size grid of indexes by 90 degrees, quarterTurns times over; zero turns gives the
// input back unchanged. The old bottom-left pixel (0, 34) lands at the new top-left (0, 0),
// because x = 0, y = 0 reads row 34, column 0.
std::vector<std::uint8_t> TurnedClockwise(const std::vector<std::uint8_t>& indexes, int quarterTurns) {
    std::vector<std::uint8_t> turned = indexes;
    for (int turn = 0; turn < quarterTurns; ++turn) {
        // Each turn fills a second grid, because pixels of the old one are still to be read while
        // the new one is written.
        std::vector<std::uint8_t> next(turned.size());
        // Turning clockwise, the new row y is the old column y read bottom to top.
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) next[y * Size + x] = turned[(Size - 1 - x) * Size + y];
        turned = next;
    }
    return turned;
}

struct ArrowCase {
    int direction;
    bool lit;
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
};

const ArrowCase ArrowCases[] = {
    {Up, false, "UpResting"},     {Up, true, "UpLit"},     {Right, false, "RightResting"}, {Right, true, "RightLit"},
    {Down, false, "DownResting"}, {Down, true, "DownLit"}, {Left, false, "LeftResting"},   {Left, true, "LeftLit"},
};

class EveryArrowPicture : public ::testing::TestWithParam<ArrowCase> {
protected:
    // Decoded anew while the fixture is constructed, before the test body runs. A picture with bad
    // headers makes Decode throw, which fails the test at that point.
    DecodedBmp picture = Decode(ArrowPicture(GetParam().direction, GetParam().lit));
};

TEST_P(EveryArrowPicture, Is35By35With8BitsAndASixEntryTable) {
    EXPECT_EQ(picture.width, Size);
    EXPECT_EQ(picture.height, Size);
    EXPECT_EQ(picture.bitsPerPixel, 8);
    EXPECT_EQ(picture.coloursUsed, 6u);
    EXPECT_EQ(picture.colourTable.size(), 6u);
}

TEST_P(EveryArrowPicture, ColourTableHoldsTheSixColoursInOrder) {
    const Colour litOrResting = GetParam().lit ? LitLavender : RestingPurple;
    // Only entry 4 depends on the state. White stands in the table twice, at 1 and 5, so the
    // position of an entry matters here and not just its colour.
    const std::vector<Colour> expected{Black, White, LinePurple, FramePurple, litOrResting, White};
    EXPECT_EQ(picture.colourTable, expected);
}

TEST_P(EveryArrowPicture, FrameIsTwoPixelsOfFramePurpleRoundAPlainGround) {
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const int ring = RingOf(x, y);
            // Edge pixels are in ring 0 and their inner neighbours in ring 1, which makes a frame
            // two pixels thick. The pixel (5, 2) is in ring 2 and must already be ground.
            if (ring < 2) {
                EXPECT_EQ(picture.IndexAt(x, y), FrameIndex) << "frame at " << x << "," << y;
            } else if (ring == 2) {
                // The arrow keeps clear of the frame, so the ring inside it is all ground.
                EXPECT_EQ(picture.IndexAt(x, y), GroundIndex(GetParam().lit)) << "ground at " << x << "," << y;
            }
        }
    }
}

// Entries 0 and 5 may not be used by a pixel, and comparing whole sets also fails when one of the
// middle four is missing.
TEST_P(EveryArrowPicture, DrawsWithExactlyTheMiddleFourEntries) {
    const std::set<std::uint8_t> used(picture.indexes.begin(), picture.indexes.end());
    const std::set<std::uint8_t> middleFour{WhiteIndex, LineIndex, FrameIndex, LitOrRestingIndex};
    EXPECT_EQ(used, middleFour);
}

TEST_P(EveryArrowPicture, ArrowIsOutlinedWhereverItMeetsTheGround) {
    const std::uint8_t ground = GroundIndex(GetParam().lit);
    // Starts and ends one pixel in from the edge so that all four neighbours read below lie inside
    // the picture.
    for (int y = 1; y < Size - 1; ++y) {
        for (int x = 1; x < Size - 1; ++x) {
            const std::uint8_t here = picture.IndexAt(x, y);
            if (here == ground || here == FrameIndex) continue;
            // Only the four side neighbours count, so a body pixel that meets the ground just at a
            // corner is still accepted.
            const bool touchesGround = picture.IndexAt(x - 1, y) == ground || picture.IndexAt(x + 1, y) == ground ||
                                       picture.IndexAt(x, y - 1) == ground || picture.IndexAt(x, y + 1) == ground;
            if (touchesGround) {
                EXPECT_EQ(here, LineIndex) << "edge of the arrow at " << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pads, EveryArrowPicture, ::testing::ValuesIn(ArrowCases),
                         [](const auto& info) { return std::string(info.param.name); });

class EachDirection : public ::testing::TestWithParam<int> {};

TEST_P(EachDirection, LitDiffersFromRestingOnlyByExchangingWhiteAndTheLitOrRestingEntry) {
    const DecodedBmp resting = Decode(ArrowPicture(GetParam(), false));
    const DecodedBmp lit = Decode(ArrowPicture(GetParam(), true));
    // Stops the test here if the sizes differ, since the loop uses one index for both pictures.
    ASSERT_EQ(resting.indexes.size(), lit.indexes.size());
    for (std::size_t i = 0; i < resting.indexes.size(); ++i) {
        // Index 1 turns into 4 and 4 into 1, while the line and frame indexes must be the same in
        // both pictures.
        std::uint8_t expected = resting.indexes[i];
        if (expected == WhiteIndex)
            expected = LitOrRestingIndex;
        else if (expected == LitOrRestingIndex)
            expected = WhiteIndex;
        ASSERT_EQ(lit.indexes[i], expected) << "pixel " << i % Size << "," << i / Size;
    }
}

// The direction code doubles as the number of quarter turns: Right is 1, Down is 2 and Left is 3.
// Up is compared with itself after no turns.
TEST_P(EachDirection, IsTheUpPictureTurnedClockwiseByItsQuarterTurns) {
    for (bool lit : {false, true}) {
        const DecodedBmp up = Decode(ArrowPicture(Up, lit));
        const DecodedBmp turned = Decode(ArrowPicture(GetParam(), lit));
        EXPECT_EQ(turned.indexes, TurnedClockwise(up.indexes, GetParam())) << (lit ? "lit" : "resting");
    }
}

// Indexed by the direction code, so the names must stay in the order Up, Right, Down, Left.
std::string DirectionName(const ::testing::TestParamInfo<int>& info) {
    static const char* const Names[] = {"Up", "Right", "Down", "Left"};
    return Names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Directions, EachDirection, ::testing::Values(Up, Right, Down, Left), DirectionName);

// The up arrow carries the design the other three are turned from.
class UpArrow : public ::testing::Test {
protected:
    DecodedBmp resting = Decode(ArrowPicture(Up, false));

    // Outline and body both count as arrow; ground and frame do not. This holds for the resting
    // picture only, as index 4 is the ground in a lit one.
    bool IsArrow(int x, int y) const {
        const std::uint8_t index = resting.IndexAt(x, y);
        return index == LineIndex || index == LitOrRestingIndex;
    }

    std::vector<int> ArrowColumnsOfRow(int y) const {
        std::vector<int> columns;
        for (int x = 0; x < Size; ++x)
            if (IsArrow(x, y)) columns.push_back(x);
        return columns;
    }

    // Rows holding at least one arrow pixel, from top to bottom, so front() is the arrow's point
    // and back() the end of its shaft.
    std::vector<int> ArrowRows() const {
        std::vector<int> rows;
        for (int y = 0; y < Size; ++y)
            if (!ArrowColumnsOfRow(y).empty()) rows.push_back(y);
        return rows;
    }
};

TEST_F(UpArrow, IsMirrorSymmetricAboutTheCentreColumn) {
    for (bool lit : {false, true}) {
        const DecodedBmp picture = Decode(ArrowPicture(Up, lit));
        // Column x is compared with column 34 - x, so 0 goes with 34 and 16 with 18. The loop
        // stops before 17, which is its own mirror image.
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Centre; ++x)
                EXPECT_EQ(picture.IndexAt(x, y), picture.IndexAt(Size - 1 - x, y))
                    << x << "," << y << (lit ? " lit" : "");
    }
}

TEST_F(UpArrow, IsCentredTopToBottom) {
    const std::vector<int> rows = ArrowRows();
    ASSERT_FALSE(rows.empty());
    // With equal margins above and below, the first and last rows add up to 34, as rows 4 and 30
    // would.
    EXPECT_EQ(rows.front() + rows.back(), Size - 1);
}

TEST_F(UpArrow, PointsUpFromTheShaftsSquareEnd) {
    const std::vector<int> rows = ArrowRows();
    // Calling front() or back() on an empty vector is undefined, so a picture without an arrow has
    // to end the test here.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(ArrowColumnsOfRow(rows.front()), std::vector<int>{Centre}) << "a single-pixel point at the top";
    const std::size_t shaftEnd = ArrowColumnsOfRow(rows.back()).size();
    EXPECT_GE(shaftEnd, 10u);
    EXPECT_LE(shaftEnd, 14u);
}

TEST_F(UpArrow, HeadShowsADoubleOutlineDownTheCentre) {
    // From the point down the centre column: outline, body, the inner trace, body again.
    const int top = ArrowRows().front();
    std::vector<std::uint8_t> runs;
    // Adds an index only when it differs from the one before, so the order of the bands is tested
    // and not their thickness. Stopping before row 17 keeps the check to the upper half of the
    // picture.
    for (int y = top; y < Centre; ++y)
        if (runs.empty() || runs.back() != resting.IndexAt(Centre, y)) runs.push_back(resting.IndexAt(Centre, y));
    const std::vector<std::uint8_t> expected{LineIndex, LitOrRestingIndex, LineIndex, LitOrRestingIndex};
    EXPECT_EQ(runs, expected);
}

TEST_F(UpArrow, ShaftIsAboutAThirdOfThePictureWideWithTwoParallelLinesEachSide) {
    // Four rows up from the arrow's last row, which is itself all outline because it borders the
    // ground and so would not show separate lines.
    const int shaftRow = ArrowRows().back() - 4;
    const std::vector<int> columns = ArrowColumnsOfRow(shaftRow);
    ASSERT_FALSE(columns.empty());
    const int width = columns.back() - columns.front() + 1;
    EXPECT_GE(width, 10);
    EXPECT_LE(width, 14);
    // The span from first to last column equals the number of arrow columns only if there is no
    // gap between them.
    EXPECT_EQ(columns.back() - columns.front() + 1, static_cast<int>(columns.size())) << "the shaft is solid";

    int lineRunsOnTheLeft = 0;
    // Counts a line at its left end, where a line pixel follows one that is not, so a line two
    // pixels thick still counts once. Looking only left of the centre column is enough, as the
    // symmetry test covers the other side.
    for (int x = columns.front(); x < Centre; ++x)
        if (resting.IndexAt(x, shaftRow) == LineIndex && resting.IndexAt(x - 1, shaftRow) != LineIndex)
            ++lineRunsOnTheLeft;
    EXPECT_EQ(lineRunsOnTheLeft, 2);
}

TEST(ArrowPictureLookup, AnUnknownDirectionHasNoPicture) {
    // The codes run from 0 to 3, so -1 and 4 are the nearest values outside them on either side.
    for (int direction : {-1, 4, 100}) {
        for (bool lit : {false, true}) {
            const Blob blob = ArrowPicture(direction, lit);
            EXPECT_EQ(blob.data, nullptr) << direction;
            EXPECT_EQ(blob.size, 0u) << direction;
        }
    }
}

}  // namespace
}  // namespace pellamo::art::testing
