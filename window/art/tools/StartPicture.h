#pragma once

#include "window/art/tools/Pixels.h"

namespace pellamo::art::tools {

// The 35 x 35, 256-colour START picture: purple frame, a ground that lightens
// towards the lower right corner, and the word in white across the middle.
IndexedImage DrawStartPicture();

}  // namespace pellamo::art::tools
