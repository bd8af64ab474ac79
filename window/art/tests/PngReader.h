#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "window/art/tests/Colour.h"

namespace pellamo::art::testing {

struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;        // top row first
    std::vector<std::uint8_t> alphas;  // 255 everywhere for a picture without alpha

    Colour ColourAt(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t AlphaAt(int x, int y) const { return alphas[static_cast<std::size_t>(y) * width + x]; }
};

struct MalformedPng : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads any PNG with libpng, as the desktop does, into 8-bit RGBA; throws
// MalformedPng for a file libpng rejects (a wrong CRC among them).
DecodedPng DecodePng(const std::vector<std::uint8_t>& file);

}  // namespace pellamo::art::testing
