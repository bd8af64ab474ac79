#include "StartPicture.h"

#include <cmath>
#include <string_view>

#include "Palette.h"
#include "PixelFont.h"

namespace pellamo::art::tools {
namespace {

constexpr int kSize = 35;
constexpr std::string_view kWord = "START";
constexpr int kWordTop = 13;
constexpr int kLetterGap = 1;

constexpr Rgb kStartFrame{93, 41, 229};
constexpr Rgb kShadow{58, 20, 140};
constexpr Rgb kGroundDark{118, 72, 236};
constexpr Rgb kGroundPale{225, 215, 250};

constexpr std::uint8_t kFrameIndex = 0;
constexpr std::uint8_t kWhiteIndex = 1;
constexpr std::uint8_t kShadowIndex = 2;
constexpr int kFirstRampIndex = 3;
constexpr int kRampSteps = 256 - kFirstRampIndex;

std::uint8_t Mix(std::uint8_t from, std::uint8_t to, double t) {
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * t));
}

std::vector<Rgb> StartPalette() {
    std::vector<Rgb> palette{kStartFrame, kWhite, kShadow};
    for (int step = 0; step < kRampSteps; ++step) {
        const double t = static_cast<double>(step) / (kRampSteps - 1);
        palette.push_back({Mix(kGroundDark.red, kGroundPale.red, t), Mix(kGroundDark.green, kGroundPale.green, t),
                           Mix(kGroundDark.blue, kGroundPale.blue, t)});
    }
    return palette;
}

// How far towards the pale corner the ground at (x, y) is, 0 to 1. The
// curve keeps the middle rows dark enough for white letters and saves the
// palest tones for the corner.
double Lightness(int x, int y) {
    const double first = 1;
    const double last = kSize - 2;
    const double along = ((x - first) + (y - first)) / (2 * (last - first));
    return std::pow(along, 3.0);
}

void DrawWord(IndexedImage& picture) {
    const int wordWidth = static_cast<int>(kWord.size()) * (kGlyphWidth + kLetterGap) - kLetterGap;
    const int left = (kSize - wordWidth) / 2;
    for (std::size_t letter = 0; letter < kWord.size(); ++letter) {
        const Glyph& glyph = GlyphFor(kWord[letter]);
        const int glyphLeft = left + static_cast<int>(letter) * (kGlyphWidth + kLetterGap);
        for (int row = 0; row < kGlyphHeight; ++row)
            for (int column = 0; column < kGlyphWidth; ++column)
                if (glyph[row][column] == '#') picture.at(glyphLeft + column, kWordTop + row) = kWhiteIndex;
    }
}

// A shadow one pixel down and right of each letter pixel lifts the white off
// the pale end of the ground.
void DrawShadow(IndexedImage& picture) {
    const IndexedImage lettersOnly = picture;
    for (int y = 1; y < kSize - 1; ++y)
        for (int x = 1; x < kSize - 1; ++x)
            if (lettersOnly.at(x - 1, y - 1) == kWhiteIndex && lettersOnly.at(x, y) != kWhiteIndex)
                picture.at(x, y) = kShadowIndex;
}

}  // namespace

IndexedImage DrawStartPicture() {
    IndexedImage picture(kSize, kSize, StartPalette());
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const bool onFrame = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
            picture.at(x, y) = onFrame ? kFrameIndex
                                       : static_cast<std::uint8_t>(
                                             kFirstRampIndex + std::lround(Lightness(x, y) * (kRampSteps - 1)));
        }
    }
    DrawWord(picture);
    DrawShadow(picture);
    return picture;
}

}  // namespace pellamo::art::tools
