#include "PixelFont.h"

#include <stdexcept>
#include <string>

namespace pellamo::art::tools {
namespace {

constexpr Glyph kS{
    ".####",
    "#....",
    "#....",
    ".###.",
    "....#",
    "....#",
    "####.",
};
constexpr Glyph kT{
    "#####",
    "..#..",
    "..#..",
    "..#..",
    "..#..",
    "..#..",
    "..#..",
};
constexpr Glyph kA{
    ".###.",
    "#...#",
    "#...#",
    "#####",
    "#...#",
    "#...#",
    "#...#",
};
constexpr Glyph kR{
    "####.",
    "#...#",
    "#...#",
    "####.",
    "#.#..",
    "#..#.",
    "#...#",
};

}  // namespace

const Glyph& GlyphFor(char letter) {
    switch (letter) {
        case 'S': return kS;
        case 'T': return kT;
        case 'A': return kA;
        case 'R': return kR;
    }
    throw std::invalid_argument(std::string("no glyph for letter ") + letter);
}

}  // namespace pellamo::art::tools
