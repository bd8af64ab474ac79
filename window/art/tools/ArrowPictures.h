#pragma once

#include "window/art/tools/ArrowShape.h"
#include "window/art/tools/Pixels.h"

namespace pellamo::art::tools {

// Indexes into an arrow picture's six-entry colour table.
inline constexpr int GroundOrBodyWhite = 1;
inline constexpr int LineIndex = 2;
inline constexpr int FrameIndex = 3;
inline constexpr int LitOrRestingIndex = 4;

// The 35 x 35 design every pad picture is drawn from.
ArrowGeometry PadArrowGeometry();

// direction: the game's direction code (game/GameState.h), which counts the
// quarter turns clockwise from up.
IndexedImage DrawArrowPicture(int direction, bool lit);

}  // namespace pellamo::art::tools
