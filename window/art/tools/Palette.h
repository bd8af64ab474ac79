#pragma once

#include "window/art/tools/Pixels.h"

namespace pellamo::art::tools {

// The game's colours, named once so that the pictures, the icon, the labels
// and the tests that look at them agree.
inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb LinePurple{97, 36, 229};
inline constexpr Rgb FramePurple{94, 41, 228};
inline constexpr Rgb RestingPurple{114, 68, 231};
inline constexpr Rgb LitLavender{210, 210, 255};
// The labels' text, which the window's toolkit draws in its font.
inline constexpr Rgb LabelPurple{128, 0, 128};

}  // namespace pellamo::art::tools
