#ifndef PELLAMO_ART_TESTS_COLOUR_H
#define PELLAMO_ART_TESTS_COLOUR_H

#include <cstdint>
#include <ostream>

namespace pellamo::art::testing {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Colour& c) {
        return out << "rgb(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ")";
    }
};

inline constexpr Colour White{255, 255, 255};
inline constexpr Colour Black{0, 0, 0};
inline constexpr Colour LinePurple{97, 36, 229};
inline constexpr Colour FramePurple{94, 41, 228};
inline constexpr Colour RestingPurple{114, 68, 231};
inline constexpr Colour LitLavender{210, 210, 255};

// Relative luminance and contrast ratio as the web's accessibility guidelines
// define them, to judge whether white letters read on a ground.
double RelativeLuminance(Colour c);
double ContrastRatio(Colour a, Colour b);

// True when every channel differs by at most `tolerance`.
bool Near(Colour a, Colour b, int tolerance);

}  // namespace pellamo::art::testing

#endif
