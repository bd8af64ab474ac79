#ifndef PELLAMO_ART_TESTS_PNGREADER_H
#define PELLAMO_ART_TESTS_PNGREADER_H

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "Colour.h"

namespace pellamo::art::testing {

struct DecodedPng {
    int width = 0;
    int height = 0;
    std::vector<Colour> pixels;  // top row first

    Colour ColourAt(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

struct MalformedPng : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the PNGs make_art writes (8-bit RGB, stored deflate blocks, filter
// None), checking every chunk CRC and the zlib Adler-32; throws MalformedPng
// for anything else, so a file other readers would reject fails here too.
DecodedPng DecodePng(const std::vector<std::uint8_t>& file);

}  // namespace pellamo::art::testing

#endif
