// Pixel colours as the tests and benches read them off the screen, in the
// game's own palette type, so that they compare straight with its colours.
#pragma once

#include <ostream>

#include "window/art/tools/Palette.h"

namespace pellamo::testsupport {

using Rgb = art::tools::Rgb;

inline bool Near(Rgb a, Rgb b, int tolerance = 12) {
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

// Text and frames are purple (128,0,128) and the START picture (93,41,229);
// anti-aliased edges blend them with white, which keeps green well below red
// and blue. Black, white and the pads' pale lit ground are not purplish.
inline bool IsPurplish(Rgb c) { return c.g < 200 && c.r > c.g + 30 && c.b > c.g + 30; }

}  // namespace pellamo::testsupport

namespace pellamo::art::tools {

// How a failed check prints a colour; beside the type, where the test
// framework looks for it.
inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

}  // namespace pellamo::art::tools
