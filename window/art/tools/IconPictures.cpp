#include "window/art/tools/IconPictures.h"

#include <algorithm>
#include <cmath>

#include "window/art/tools/ArrowPictures.h"
#include "window/art/tools/Palette.h"

namespace pellamo::art::tools {
namespace {

// The window icon's size and the smallest icon have measures of their own,
// set so that one sample per pixel draws them crisply.
constexpr int HandDrawnIconSize = 32;
constexpr int TinyIconSize = 16;
// Up to this size each pixel is one sample, so small icons stay crisp.
constexpr int LargestCrispIcon = 32;
// 49 samples a pixel smooth the slanted edges of the large icons. An odd
// count per side, with the slanted edges on half pixels, means no sample
// ever lies exactly on an edge, where rounding would spoil the symmetry.
constexpr int SamplesPerSide = 7;

Rgb ColourOf(ArrowPart part) {
    switch (part) {
        case ArrowPart::Ground:
            return White;
        case ArrowPart::Frame:
            return FramePurple;
        case ArrowPart::Line:
            return LinePurple;
        case ArrowPart::Body:
            return RestingPurple;
    }
    return White;
}

// The icon points right: the up arrow turned a quarter turn clockwise, so the
// icon's point (x, y) is the up arrow's point (y, size - x).
ArrowPart RightArrowPartAt(const UpArrowShape& shape, int size, double x, double y) {
    return shape.PartAt(y, size - x);
}

// At an even size the centre line runs between two pixels, so the point sits
// half a pixel lower than on the odd-sized pad to keep the slanted edges off
// the pixel centres; the rest is the pad design made one step smaller.
ArrowGeometry HandDrawnIconGeometry() {
    ArrowGeometry g;
    g.size = HandDrawnIconSize;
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

// At 16 pixels the pad design scaled down would lose the ground between the
// shaft and the frame, and its inner trace would merge with the outline; so
// the arrow keeps a pixel of ground all round and only its outline.
ArrowGeometry TinyIconGeometry() {
    ArrowGeometry g;
    g.size = TinyIconSize;
    g.frame = 1;
    g.tipY = 2.5;
    g.wingHalf = 6;
    g.wingDrop = 3;
    g.shaftHalf = 2;
    g.bottomY = 14;
    g.line = 1;
    g.traceInset = TinyIconSize;  // deeper than any point of the arrow: no inner trace
    return g;
}

// Other icons scale the pad design and round each measure to whole pixels,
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
    for (int sy = 0; sy < SamplesPerSide; ++sy) {
        for (int sx = 0; sx < SamplesPerSide; ++sx) {
            const Rgb colour = ColourOf(
                RightArrowPartAt(shape, size, x + (sx + 0.5) / SamplesPerSide, y + (sy + 0.5) / SamplesPerSide));
            red += colour.r;
            green += colour.g;
            blue += colour.b;
        }
    }
    constexpr int samples = SamplesPerSide * SamplesPerSide;
    auto mean = [](int total) { return static_cast<std::uint8_t>((total + samples / 2) / samples); };
    return {mean(red), mean(green), mean(blue)};
}

// Whether (x, y) lies on the square from `low` to `high` on both axes with
// corners rounded off by `radius`.
bool InsideRoundedSquare(double x, double y, double low, double high, double radius) {
    if (x < low || y < low || x > high || y > high) return false;
    const double nearestX = std::clamp(x, low + radius, high - radius);
    const double nearestY = std::clamp(y, low + radius, high - radius);
    return (x - nearestX) * (x - nearestX) + (y - nearestY) * (y - nearestY) <= radius * radius;
}

// The desktop icon at one point: see-through outside the rounded tile, the
// frame along its edge, the right arrow inside.
Rgba ThemeIconColourAt(const UpArrowShape& shape, const ArrowGeometry& g, double x, double y) {
    const double radius = IconCornerRadius(g.size);
    if (!InsideRoundedSquare(x, y, 0, g.size, radius)) return {0, 0, 0, 0};
    const Rgb colour = InsideRoundedSquare(x, y, g.frame, g.size - g.frame, std::max(0.0, radius - g.frame))
                           ? ColourOf(RightArrowPartAt(shape, static_cast<int>(g.size), x, y))
                           : FramePurple;
    return {colour.r, colour.g, colour.b, 255};
}

// The mean of the samples weighted by their opacity, so that the see-through
// outside does not darken the tile's edge.
Rgba AverageThemeIconPixel(const UpArrowShape& shape, const ArrowGeometry& g, int x, int y) {
    int red = 0, green = 0, blue = 0, alpha = 0;
    for (int sy = 0; sy < SamplesPerSide; ++sy) {
        for (int sx = 0; sx < SamplesPerSide; ++sx) {
            const Rgba sample =
                ThemeIconColourAt(shape, g, x + (sx + 0.5) / SamplesPerSide, y + (sy + 0.5) / SamplesPerSide);
            red += sample.r * sample.a;
            green += sample.g * sample.a;
            blue += sample.b * sample.a;
            alpha += sample.a;
        }
    }
    if (alpha == 0) return {0, 0, 0, 0};
    constexpr int samples = SamplesPerSide * SamplesPerSide;
    auto weighted = [alpha](int total) { return static_cast<std::uint8_t>((total + alpha / 2) / alpha); };
    return {weighted(red), weighted(green), weighted(blue), static_cast<std::uint8_t>((alpha + samples / 2) / samples)};
}

}  // namespace

double IconCornerRadius(double size) { return size / 8; }

ArrowGeometry IconArrowGeometry(int size) {
    if (size == TinyIconSize) return TinyIconGeometry();
    return size == HandDrawnIconSize ? HandDrawnIconGeometry() : ScaledGeometry(size);
}

RgbImage DrawIcon(int size) {
    const UpArrowShape shape(IconArrowGeometry(size));
    RgbImage icon(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            icon.At(x, y) = size <= LargestCrispIcon ? ColourOf(RightArrowPartAt(shape, size, x + 0.5, y + 0.5))
                                                     : AveragePixel(shape, size, x, y);
        }
    }
    return icon;
}

RgbaImage DrawThemeIcon(int size) {
    const ArrowGeometry geometry = IconArrowGeometry(size);
    const UpArrowShape shape(geometry);
    RgbaImage icon(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            icon.At(x, y) = size <= LargestCrispIcon ? ThemeIconColourAt(shape, geometry, x + 0.5, y + 0.5)
                                                     : AverageThemeIconPixel(shape, geometry, x, y);
        }
    }
    return icon;
}

}  // namespace pellamo::art::tools
