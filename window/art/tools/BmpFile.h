#pragma once

#include <cstdint>
#include <vector>

#include "window/art/tools/Pixels.h"

namespace pellamo::art::tools {

// Windows BMP with a BITMAPINFOHEADER, 8 bits per pixel, biClrUsed = palette size.
std::vector<std::uint8_t> EncodeIndexedBmp(const IndexedImage& image);

// Windows BMP with a BITMAPINFOHEADER, 32 bits per pixel (B, G, R, A = 255).
std::vector<std::uint8_t> EncodeTrueColourBmp(const RgbImage& image);

}  // namespace pellamo::art::tools
