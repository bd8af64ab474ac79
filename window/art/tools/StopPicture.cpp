#include "window/art/tools/StopPicture.h"

#include <algorithm>
#include <cmath>

#include "window/art/tools/Palette.h"

namespace pellamo::art::tools {
namespace {

constexpr double Centre = StopPictureSize / 2.0;
constexpr double OuterRadius = 15.0;
constexpr double RimWidth = 1.5;
// Each arm of the cross reaches this far from the centre along its diagonal
// and is this wide; ends are square.
constexpr double ArmReach = 8.0;
constexpr double ArmHalfWidth = 2.0;
// 49 samples a pixel, as for the large icons: smooth edges, and no sample
// ever lies exactly on the disc's edge or the cross's.
constexpr int SamplesPerSide = 7;

constexpr Rgb StopRed{218, 37, 29};
constexpr Rgb RimRed{150, 18, 14};

bool OnCross(double dx, double dy) {
    // Distances along and across the two diagonals.
    const double along1 = (dx + dy) / std::sqrt(2.0), across1 = (dx - dy) / std::sqrt(2.0);
    auto onArm = [](double along, double across) {
        return std::abs(along) <= ArmReach && std::abs(across) <= ArmHalfWidth;
    };
    return onArm(along1, across1) || onArm(across1, along1);
}

Rgb ColourAt(double x, double y) {
    const double dx = x - Centre, dy = y - Centre;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance > OuterRadius) return White;
    if (distance > OuterRadius - RimWidth) return RimRed;
    return OnCross(dx, dy) ? White : StopRed;
}

}  // namespace

RgbImage DrawStopPicture() {
    RgbImage picture(StopPictureSize, StopPictureSize);
    constexpr int samples = SamplesPerSide * SamplesPerSide;
    for (int y = 0; y < StopPictureSize; ++y) {
        for (int x = 0; x < StopPictureSize; ++x) {
            int red = 0, green = 0, blue = 0;
            for (int sy = 0; sy < SamplesPerSide; ++sy) {
                for (int sx = 0; sx < SamplesPerSide; ++sx) {
                    const Rgb colour = ColourAt(x + (sx + 0.5) / SamplesPerSide, y + (sy + 0.5) / SamplesPerSide);
                    red += colour.r;
                    green += colour.g;
                    blue += colour.b;
                }
            }
            auto mean = [](int total) { return static_cast<std::uint8_t>((total + samples / 2) / samples); };
            picture.At(x, y) = {mean(red), mean(green), mean(blue)};
        }
    }
    return picture;
}

}  // namespace pellamo::art::tools
