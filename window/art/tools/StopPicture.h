#pragma once

#include "window/art/tools/Pixels.h"

namespace pellamo::art::tools {

inline constexpr int StopPictureSize = 32;

// The error box's stop sign: a red disc with a dark red rim and a white
// cross, on the box's white ground, with smoothed edges.
RgbImage DrawStopPicture();

}  // namespace pellamo::art::tools
