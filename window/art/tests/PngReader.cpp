/*
 * Decodes a PNG held in memory through libpng's simplified API: the header is read first, then the
 * pixels into one RGBA buffer, which is split into colours and alphas.
 */
#include "window/art/tests/PngReader.h"

#include <cstring>
#include <string>

#include <png.h>

namespace pellamo::art::testing {

DecodedPng DecodePng(const std::vector<std::uint8_t>& file) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        throw MalformedPng(std::string("libpng: ") + image.message);
    // Must precede the size macro, which counts bytes from the format: four a pixel, so 2 x 1
    // pixels take 8.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        throw MalformedPng("libpng: " + message);
    }

    DecodedPng png;
    png.width = static_cast<int>(image.width);
    png.height = static_cast<int>(image.height);
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        png.pixels.push_back({rgba[i], rgba[i + 1], rgba[i + 2]});
        png.alphas.push_back(rgba[i + 3]);
    }
    return png;
}

}  // namespace pellamo::art::testing
