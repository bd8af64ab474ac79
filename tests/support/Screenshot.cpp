/*
 * Answers questions about a block of pixels addressed in window coordinates. At() turns these into
 * an index, and counting, colours and comparison all read through it, while WritePpm writes the
 * stored pixels in order.
 */
#include "tests/support/Screenshot.h"

#include <algorithm>
#include <fstream>
#include <set>

namespace pellamo::testsupport {

// At() checks coordinates against the area alone, so pixels must hold width times height entries.
Screenshot::Screenshot(Rect area, std::vector<Rgb> pixels) : area_(area), pixels_(std::move(pixels)) {}

Rgb Screenshot::At(int x, int y) const {
    const int column = x - area_.x;
    const int row = y - area_.y;
    if (column < 0 || row < 0 || column >= area_.width || row >= area_.height) return {};
    // For an area at x 10, y 20 and 100 wide, At(12, 21) is column 2 of row 1: index 102.
    return pixels_[static_cast<std::size_t>(row) * static_cast<std::size_t>(area_.width) +
                   static_cast<std::size_t>(column)];
}

int Screenshot::Count(const Rect& area, const std::function<bool(Rgb)>& test) const {
    int found = 0;
    for (int y = std::max(area.y, area_.y); y < std::min(area.y + area.height, area_.y + area_.height); ++y)
        for (int x = std::max(area.x, area_.x); x < std::min(area.x + area.width, area_.x + area_.width); ++x)
            if (test(At(x, y))) ++found;
    return found;
}

int Screenshot::DistinctColours(const Rect& area) const {
    std::set<std::uint32_t> colours;
    // Count only lends its clipped loop here; the set does the work, so the test's answer is
    // unused.
    Count(area, [&](Rgb c) {
        colours.insert((std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
        return false;
    });
    return static_cast<int>(colours.size());
}

bool Screenshot::SameArea(const Screenshot& other, const Rect& area) const {
    // Not clipped, unlike Count: outside one picture, the other must be black to match.
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            if (!(At(x, y) == other.At(x, y))) return false;
    return true;
}

bool Screenshot::WritePpm(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << area_.width << ' ' << area_.height << "\n255\n";
    for (const Rgb& pixel : pixels_)
        out.put(static_cast<char>(pixel.r)).put(static_cast<char>(pixel.g)).put(static_cast<char>(pixel.b));
    return static_cast<bool>(out);
}

}  // namespace pellamo::testsupport
