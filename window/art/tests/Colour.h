#ifndef PELLAMO_ART_TESTS_COLOUR_H
#define PELLAMO_ART_TESTS_COLOUR_H

#include <ostream>

#include "window/art/tools/Palette.h"

namespace pellamo::art::testing {

// The pictures are checked against the palette they were drawn with.
using Colour = tools::Rgb;
using tools::Black;
using tools::FramePurple;
using tools::LinePurple;
using tools::LitLavender;
using tools::RestingPurple;
using tools::White;

// Relative luminance and contrast ratio as the web's accessibility guidelines
// define them, to judge whether white letters read on a ground.
double RelativeLuminance(Colour c);
double ContrastRatio(Colour a, Colour b);

// True when every channel differs by at most `tolerance`.
bool Near(Colour a, Colour b, int tolerance);

}  // namespace pellamo::art::testing

namespace pellamo::art::tools {

// How a failed check prints a colour.
inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ")";
}

}  // namespace pellamo::art::tools

#endif
