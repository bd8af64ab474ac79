#ifndef PELLAMO_ART_TOOLS_ICONPICTURES_H
#define PELLAMO_ART_TOOLS_ICONPICTURES_H

#include <array>

#include "ArrowShape.h"
#include "Pixels.h"

namespace pellamo::art::tools {

// Every size goes into the desktop's icon theme; 32 is also the window icon,
// built into the program.
inline constexpr std::array<int, 5> kIconSizes{32, 48, 64, 128, 256};
inline constexpr int kWindowIconSize = 32;

// The pad design fitted to an icon of the given size, still pointing up.
ArrowGeometry IconArrowGeometry(int size);

// The resting right arrow as a size x size true-colour icon: one sample per
// pixel at 32 so it stays crisp, smoothed edges at the larger sizes.
RgbImage DrawIcon(int size);

}  // namespace pellamo::art::tools

#endif
