// Pixels of one window at one moment, as the tests read them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "tests/support/Colour.h"

namespace pellamo::testsupport {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

class Screenshot {
public:
    Screenshot() = default;
    // The pixels of `area`, row by row; coordinates stay the window's own.
    Screenshot(Rect area, std::vector<Rgb> pixels);

    const Rect& Area() const { return area_; }
    bool Empty() const { return pixels_.empty(); }
    // Black outside the area, so probes near an edge never read out of bounds.
    Rgb At(int x, int y) const;
    // How many pixels of the area (clipped to the picture) satisfy the test.
    int Count(const Rect& area, const std::function<bool(Rgb)>& test) const;
    // How many different colours the area holds.
    int DistinctColours(const Rect& area) const;
    bool SameArea(const Screenshot& other, const Rect& area) const;
    // Binary PPM, for looking at a failure afterwards.
    bool WritePpm(const std::filesystem::path& file) const;

private:
    Rect area_;
    std::vector<Rgb> pixels_;
};

}  // namespace pellamo::testsupport
