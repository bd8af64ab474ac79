#include "IconPictures.h"

#include <algorithm>
#include <cmath>

#include "ArrowPictures.h"
#include "Palette.h"

namespace pellamo::art::tools {
namespace {

constexpr int kSmallestIcon = 32;
// 49 samples a pixel smooth the slanted edges of the large icons. An odd
// count per side, with the slanted edges on half pixels, means no sample
// ever lies exactly on an edge, where rounding would spoil the symmetry.
constexpr int kSamplesPerSide = 7;

Rgb ColourOf(ArrowPart part) {
    switch (part) {
        case ArrowPart::Ground: return kWhite;
        case ArrowPart::Frame: return kFramePurple;
        case ArrowPart::Line: return kLinePurple;
        case ArrowPart::Body: return kRestingPurple;
    }
    return kWhite;
}

// The icon points right: the up arrow turned a quarter turn clockwise, so the
// icon's point (x, y) is the up arrow's point (y, size - x).
ArrowPart RightArrowPartAt(const UpArrowShape& shape, int size, double x, double y) {
    return shape.PartAt(y, size - x);
}

// At an even size the centre line runs between two pixels, so the point sits
// half a pixel lower than on the odd-sized pad to keep the slanted edges off
// the pixel centres; the rest is the pad design made one step smaller.
ArrowGeometry SmallestIconGeometry() {
    ArrowGeometry g;
    g.size = kSmallestIcon;
    g.frame = 2;
    g.tipY = 3.5;
    g.wingHalf = 12;
    g.wingDrop = 7;
    g.shaftHalf = 5;
    g.bottomY = 28;
    g.line = 1;
    g.traceInset = 3;
    return g;
}

// Larger icons scale the pad design and round each measure to whole pixels,
// so that straight edges fall on pixel edges and stay sharp; only the point
// sits on a half pixel, which puts the slanted edges there too.
ArrowGeometry ScaledGeometry(int size) {
    const ArrowGeometry pad = PadArrowGeometry();
    const double scale = size / pad.size;
    auto whole = [scale](double padMeasure) { return std::round(padMeasure * scale); };
    ArrowGeometry g;
    g.size = size;
    g.frame = whole(pad.frame);
    g.tipY = std::floor(pad.tipY * scale) + 0.5;
    g.wingHalf = whole(pad.wingHalf);
    g.wingDrop = whole(pad.wingDrop);
    g.shaftHalf = whole(pad.shaftHalf);
    g.bottomY = size - std::floor(pad.tipY * scale);  // centred top to bottom, as on the pad
    g.line = std::max(1.0, whole(pad.line));
    g.traceInset = whole(pad.traceInset);
    return g;
}

Rgb AveragePixel(const UpArrowShape& shape, int size, int x, int y) {
    int red = 0, green = 0, blue = 0;
    for (int sy = 0; sy < kSamplesPerSide; ++sy) {
        for (int sx = 0; sx < kSamplesPerSide; ++sx) {
            const Rgb colour = ColourOf(RightArrowPartAt(shape, size, x + (sx + 0.5) / kSamplesPerSide,
                                                         y + (sy + 0.5) / kSamplesPerSide));
            red += colour.red;
            green += colour.green;
            blue += colour.blue;
        }
    }
    constexpr int samples = kSamplesPerSide * kSamplesPerSide;
    auto mean = [](int total) { return static_cast<std::uint8_t>((total + samples / 2) / samples); };
    return {mean(red), mean(green), mean(blue)};
}

}  // namespace

ArrowGeometry IconArrowGeometry(int size) {
    return size == kSmallestIcon ? SmallestIconGeometry() : ScaledGeometry(size);
}

RgbImage DrawIcon(int size) {
    const UpArrowShape shape(IconArrowGeometry(size));
    RgbImage icon(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            icon.at(x, y) = size == kSmallestIcon ? ColourOf(RightArrowPartAt(shape, size, x + 0.5, y + 0.5))
                                                  : AveragePixel(shape, size, x, y);
        }
    }
    return icon;
}

}  // namespace pellamo::art::tools
