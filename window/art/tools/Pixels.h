#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace pellamo::art::tools {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A picture with a colour table, rows stored top row first; the BMP writer
// turns it bottom-up, so drawing code never has to think about BMP order.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> indexes;

    IndexedImage(int w, int h, std::vector<Rgb> colours)
        : width(w),
          height(h),
          palette(std::move(colours)),
          indexes(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0) {}

    std::uint8_t& At(int x, int y) { return indexes[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t At(int x, int y) const { return indexes[static_cast<std::size_t>(y) * width + x]; }
};

// A true-colour picture, top row first; always opaque, as the icon fills its square.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    RgbImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}

    Rgb& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgb& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A true-colour picture with an alpha channel, top row first, for the
// desktop's icons, whose outside is see-through.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}

    Rgba& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgba& At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace pellamo::art::tools
