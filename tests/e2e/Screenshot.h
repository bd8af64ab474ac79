// Pixels of one window at one moment, as the tests read them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace pellamo::e2e {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

class Screenshot {
public:
    Screenshot() = default;
    // The pixels of `area`, row by row; coordinates stay the window's own.
    Screenshot(Rect area, std::vector<Rgb> pixels);

    const Rect& area() const { return area_; }
    bool empty() const { return pixels_.empty(); }
    // Black outside the area, so probes near an edge never read out of bounds.
    Rgb at(int x, int y) const;
    // How many pixels of the area (clipped to the picture) satisfy the test.
    int count(const Rect& area, const std::function<bool(Rgb)>& test) const;
    // How many different colours the area holds.
    int distinctColours(const Rect& area) const;
    bool sameArea(const Screenshot& other, const Rect& area) const;
    // Binary PPM, for looking at a failure afterwards.
    bool writePpm(const std::filesystem::path& file) const;

private:
    Rect area_;
    std::vector<Rgb> pixels_;
};

}  // namespace pellamo::e2e
