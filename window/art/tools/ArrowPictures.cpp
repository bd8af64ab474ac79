#include "window/art/tools/ArrowPictures.h"

#include <utility>

#include "game/GameState.h"
#include "window/art/tools/Palette.h"

namespace pellamo::art::tools {
namespace {

constexpr int PictureSize = 35;

std::uint8_t RestingIndexOf(ArrowPart part) {
    switch (part) {
        case ArrowPart::Ground:
            return GroundOrBodyWhite;
        case ArrowPart::Frame:
            return FrameIndex;
        case ArrowPart::Line:
            return LineIndex;
        case ArrowPart::Body:
            return LitOrRestingIndex;
    }
    return GroundOrBodyWhite;
}

IndexedImage TurnClockwise(const IndexedImage& source) {
    IndexedImage turned(source.height, source.width, source.palette);
    for (int y = 0; y < turned.height; ++y)
        for (int x = 0; x < turned.width; ++x) turned.At(x, y) = source.At(y, source.height - 1 - x);
    return turned;
}

}  // namespace

ArrowGeometry PadArrowGeometry() { return ArrowGeometry{}; }

IndexedImage DrawArrowPicture(int direction, bool lit) {
    // Entries 0 and 5 are never drawn with; they keep the table in its
    // traditional six-entry layout.
    IndexedImage picture(PictureSize, PictureSize,
                         {Black, White, LinePurple, FramePurple, lit ? LitLavender : RestingPurple, White});
    // One sample at each pixel's centre keeps every edge crisp; the geometry
    // puts its edges where no centre falls exactly on one.
    const UpArrowShape shape(PadArrowGeometry());
    for (int y = 0; y < PictureSize; ++y)
        for (int x = 0; x < PictureSize; ++x) picture.At(x, y) = RestingIndexOf(shape.PartAt(x + 0.5, y + 0.5));

    static_assert(Right == Up + 1 && Down == Right + 1 && Left == Down + 1, "the codes run clockwise from Up");
    for (int turn = Up; turn < direction; ++turn) picture = TurnClockwise(picture);

    if (lit) {
        // The lit picture swaps the roles of ground and body, nothing else.
        for (std::uint8_t& index : picture.indexes) {
            if (index == GroundOrBodyWhite)
                index = LitOrRestingIndex;
            else if (index == LitOrRestingIndex)
                index = GroundOrBodyWhite;
        }
    }
    return picture;
}

}  // namespace pellamo::art::tools
