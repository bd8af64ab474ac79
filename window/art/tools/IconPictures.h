#pragma once

#include <array>

#include "window/art/tools/ArrowShape.h"
#include "window/art/tools/Pixels.h"

namespace pellamo::art::tools {

// The sizes of the desktop's icon theme; 32 is also the window icon, built
// into the program.
inline constexpr std::array<int, 7> IconSizes{16, 24, 32, 48, 64, 128, 256};
inline constexpr int WindowIconSize = 32;

// The pad design fitted to an icon of the given size, still pointing up.
ArrowGeometry IconArrowGeometry(int size);

// The tile of the desktop's icons has its corners rounded off by this radius,
// in the icon's own units; outside it the icon is see-through.
double IconCornerRadius(double size);

// The resting right arrow as the 32 x 32 window icon: an opaque square,
// one sample per pixel so that it stays crisp.
RgbImage DrawIcon(int size);

// The same arrow as a desktop icon: the tile with rounded corners and a
// see-through outside; one sample per pixel up to 32, smoothed edges and
// corners at the larger sizes.
RgbaImage DrawThemeIcon(int size);

}  // namespace pellamo::art::tools
