#pragma once

#include <cstdint>
#include <vector>

#include "window/art/tools/Pixels.h"

namespace pellamo::art::tools {

// An 8-bit RGBA PNG made by libpng at its best compression. No time stamp or
// other variable chunk is written, so the same picture always gives the
// same bytes and the package stays reproducible.
std::vector<std::uint8_t> EncodePng(const RgbaImage& image);

}  // namespace pellamo::art::tools
