#pragma once

#include "tests/support/Colour.h"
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
using testsupport::Near;

}  // namespace pellamo::art::testing
