// Pixel colours as the tests and benches read them off the screen.
#pragma once

#include <cstdint>

namespace pellamo::testsupport {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline bool Near(Rgb a, Rgb b, int tolerance = 12) {
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

// Text and frames are purple (128,0,128) and the START picture (93,41,229);
// anti-aliased edges blend them with white, which keeps green well below red
// and blue. Black, white and the pads' pale lit ground are not purplish.
inline bool IsPurplish(Rgb c) { return c.g < 200 && c.r > c.g + 30 && c.b > c.g + 30; }

}  // namespace pellamo::testsupport
