/*
 * Keeps the letter bitmaps as compile-time constants and hands them out by reference, so a caller
 * may hold on to a glyph for the whole run.
 */
#include "window/art/tools/PixelFont.h"

#include <stdexcept>
#include <string>

namespace pellamo::art::tools {
namespace {

constexpr Glyph LetterS{
    ".####", "#....", "#....", ".###.", "....#", "....#", "####.",
};
constexpr Glyph LetterT{
    "#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#..",
};
constexpr Glyph LetterA{
    ".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#",
};
constexpr Glyph LetterR{
    "####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#",
};

}  // namespace

const Glyph& GlyphFor(char letter) {
    switch (letter) {
        case 'S':
            return LetterS;
        case 'T':
            return LetterT;
        case 'A':
            return LetterA;
        case 'R':
            return LetterR;
    }
    // Lower case ends here too: 's' matches no case, so callers must pass capitals.
    throw std::invalid_argument(std::string("no glyph for letter ") + letter);
}

}  // namespace pellamo::art::tools
