#pragma once

#include <string>

namespace pellamo::art::tools {

// The desktop icon as SVG: the rounded tile and the resting right arrow of
// the 35 x 35 pad design, as vector shapes built from the same outline and
// measures that the pad pictures are drawn from.
std::string DrawScalableIcon();

}  // namespace pellamo::art::tools
