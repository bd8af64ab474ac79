#include "StopPicture.h"

#include <algorithm>
#include <cmath>

#include "Palette.h"

namespace pellamo::art::tools {
namespace {

constexpr double kCentre = kStopPictureSize / 2.0;
constexpr double kOuterRadius = 15.0;
constexpr double kRimWidth = 1.5;
// Each arm of the cross reaches this far from the centre along its diagonal
// and is this wide; ends are square.
constexpr double kArmReach = 8.0;
constexpr double kArmHalfWidth = 2.0;
// 49 samples a pixel, as for the large icons: smooth edges, and no sample
// ever lies exactly on the disc's edge or the cross's.
constexpr int kSamplesPerSide = 7;

constexpr Rgb kStopRed{218, 37, 29};
constexpr Rgb kRimRed{150, 18, 14};

bool OnCross(double dx, double dy) {
    // Distances along and across the two diagonals.
    const double along1 = (dx + dy) / std::sqrt(2.0), across1 = (dx - dy) / std::sqrt(2.0);
    auto onArm = [](double along, double across) {
        return std::abs(along) <= kArmReach && std::abs(across) <= kArmHalfWidth;
    };
    return onArm(along1, across1) || onArm(across1, along1);
}

Rgb ColourAt(double x, double y) {
    const double dx = x - kCentre, dy = y - kCentre;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance > kOuterRadius) return kWhite;
    if (distance > kOuterRadius - kRimWidth) return kRimRed;
    return OnCross(dx, dy) ? kWhite : kStopRed;
}

}  // namespace

RgbImage DrawStopPicture() {
    RgbImage picture(kStopPictureSize, kStopPictureSize);
    constexpr int samples = kSamplesPerSide * kSamplesPerSide;
    for (int y = 0; y < kStopPictureSize; ++y) {
        for (int x = 0; x < kStopPictureSize; ++x) {
            int red = 0, green = 0, blue = 0;
            for (int sy = 0; sy < kSamplesPerSide; ++sy) {
                for (int sx = 0; sx < kSamplesPerSide; ++sx) {
                    const Rgb colour =
                        ColourAt(x + (sx + 0.5) / kSamplesPerSide, y + (sy + 0.5) / kSamplesPerSide);
                    red += colour.red;
                    green += colour.green;
                    blue += colour.blue;
                }
            }
            auto mean = [](int total) { return static_cast<std::uint8_t>((total + samples / 2) / samples); };
            picture.at(x, y) = {mean(red), mean(green), mean(blue)};
        }
    }
    return picture;
}

}  // namespace pellamo::art::tools
