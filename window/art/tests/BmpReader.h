#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "window/art/tests/Colour.h"

namespace pellamo::art::testing {

// A BMP as the tests see it, rows top row first whatever the file's order.
struct DecodedBmp {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::uint32_t coloursUsed = 0;      // biClrUsed as written in the header
    std::vector<Colour> colourTable;    // empty for true colour
    std::vector<std::uint8_t> indexes;  // 8-bit pictures only
    std::vector<Colour> pixels;         // every picture, through the colour table where there is one
    std::vector<std::uint8_t> alphas;   // 32-bit pictures only

    std::uint8_t IndexAt(int x, int y) const { return indexes[static_cast<std::size_t>(y) * width + x]; }
    Colour ColourAt(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct MalformedBmp : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads an uncompressed BITMAPINFOHEADER BMP of 8, 24 or 32 bits per pixel,
// checking that the headers agree with the byte count; throws MalformedBmp.
DecodedBmp DecodeBmp(const unsigned char* data, std::size_t size);

}  // namespace pellamo::art::testing
