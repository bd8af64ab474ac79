/*
 * Undoes the gamma curve of 8-bit colour channels, weights them into one luminance, and compares
 * two luminances as a ratio.
 */
#include "window/art/tests/Colour.h"

#include <algorithm>
#include <cmath>

namespace pellamo::art::testing {
namespace {

double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(Colour c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

// Puts the lighter colour on top, so the argument order is irrelevant: white and black give 1.05 /
// 0.05 = 21, equal colours 1.
double ContrastRatio(Colour a, Colour b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace pellamo::art::testing
