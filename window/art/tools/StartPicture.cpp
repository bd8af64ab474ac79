/*
 * Builds the picture in colour indexes, in three passes over one buffer: frame and ground first,
 * then the letters, then their shadow. Each pass overwrites the one before, and the shadow pass
 * finds the letters by their white index, so the order matters. The palette is made separately and
 * must list its colours in the order the index constants assume.
 */
#include "window/art/tools/StartPicture.h"

#include <cmath>
#include <string_view>

#include "window/art/tools/Palette.h"
#include "window/art/tools/PixelFont.h"

namespace pellamo::art::tools {
namespace {

constexpr int Size = 35;
constexpr std::string_view Word = "START";
constexpr int WordTop = 13;
constexpr int LetterGap = 1;

constexpr Rgb StartFrame{93, 41, 229};
constexpr Rgb Shadow{58, 20, 140};
constexpr Rgb GroundDark{118, 72, 236};
constexpr Rgb GroundPale{225, 215, 250};

// Positions in the list StartPalette builds; change both together. The ground ramp takes the
// remaining 253 entries, so its last index is 255, the most a byte holds.
constexpr std::uint8_t FrameIndex = 0;
constexpr std::uint8_t WhiteIndex = 1;
constexpr std::uint8_t ShadowIndex = 2;
constexpr int FirstRampIndex = 3;
constexpr int RampSteps = 256 - FirstRampIndex;

// The difference is taken as int, so a channel may also fall. Halfway from 118 to 225 is 171.5,
// which rounds to 172.
std::uint8_t Mix(std::uint8_t from, std::uint8_t to, double t) {
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * t));
}

std::vector<Rgb> StartPalette() {
    std::vector<Rgb> palette{StartFrame, White, Shadow};
    for (int step = 0; step < RampSteps; ++step) {
        const double t = static_cast<double>(step) / (RampSteps - 1);
        palette.push_back({Mix(GroundDark.r, GroundPale.r, t), Mix(GroundDark.g, GroundPale.g, t),
                           Mix(GroundDark.b, GroundPale.b, t)});
    }
    return palette;
}

// How far towards the pale corner the ground at (x, y) is, 0 to 1. The
// curve keeps the middle rows dark enough for white letters and saves the
// palest tones for the corner.
double Lightness(int x, int y) {
    // Runs from 0 at (1, 1) to 1 at (33, 33); the middle pixel (17, 17) gives 0.5 cubed, 0.125,
    // hence index 35. Frame pixels must stay out: (34, 34) would exceed 1 and overflow the byte
    // index.
    const double first = 1;
    const double last = Size - 2;
    const double along = ((x - first) + (y - first)) / (2 * (last - first));
    return std::pow(along, 3.0);
}

void DrawWord(IndexedImage& picture) {
    // The last letter has no gap after it: 5 * 6 - 1 = 29 pixels, which leaves 3 free on either
    // side.
    const int wordWidth = static_cast<int>(Word.size()) * (GlyphWidth + LetterGap) - LetterGap;
    const int left = (Size - wordWidth) / 2;
    for (std::size_t letter = 0; letter < Word.size(); ++letter) {
        const Glyph& glyph = GlyphFor(Word[letter]);
        const int glyphLeft = left + static_cast<int>(letter) * (GlyphWidth + LetterGap);
        for (int row = 0; row < GlyphHeight; ++row)
            for (int column = 0; column < GlyphWidth; ++column)
                if (glyph[row][column] == '#') picture.At(glyphLeft + column, WordTop + row) = WhiteIndex;
    }
}

// A shadow one pixel down and right of each letter pixel lifts the white off
// the pale end of the ground.
void DrawShadow(IndexedImage& picture) {
    const IndexedImage lettersOnly = picture;
    // Starting at 1 keeps the look up and left inside the picture, and stopping short of the last
    // row and column keeps the shadow off the frame.
    for (int y = 1; y < Size - 1; ++y)
        for (int x = 1; x < Size - 1; ++x)
            if (lettersOnly.At(x - 1, y - 1) == WhiteIndex && lettersOnly.At(x, y) != WhiteIndex)
                picture.At(x, y) = ShadowIndex;
}

}  // namespace

IndexedImage DrawStartPicture() {
    IndexedImage picture(Size, Size, StartPalette());
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            const bool onFrame = x == 0 || y == 0 || x == Size - 1 || y == Size - 1;
            picture.At(x, y) =
                onFrame ? FrameIndex
                        : static_cast<std::uint8_t>(FirstRampIndex + std::lround(Lightness(x, y) * (RampSteps - 1)));
        }
    }
    DrawWord(picture);
    DrawShadow(picture);
    return picture;
}

}  // namespace pellamo::art::tools
