// The one font every label is drawn with: a 12-pixel bold Japanese Gothic.
#pragma once

#include <string_view>

#include <SDL.h>
#include <SDL_ttf.h>

#include "toolkit/text/FontLookup.h"

namespace pellamo::toolkit {

constexpr int LabelFontPixels = 12;

inline constexpr std::string_view MissingLabelFontMessage =
    "No Japanese Gothic font found for the labels. Install the package fonts-ipafont-gothic "
    "(sudo apt install fonts-ipafont-gothic).";

class LabelFont {
public:
    // Finds and opens the font; throws std::runtime_error carrying
    // MissingLabelFontMessage when no acceptable font exists or opens. The
    // labels are bold; the error box writes the same family upright. On a
    // scaled screen the font is opened at the scaled size, so the glyphs are
    // drawn sharp at that size rather than enlarged.
    explicit LabelFont(const FontRequest& request = LabelFontRequest(), int style = TTF_STYLE_BOLD,
                       int pixels = LabelFontPixels);
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;
    ~LabelFont();

    TTF_Font* Get() const { return font_; }

private:
    TTF_Font* font_ = nullptr;
};

}  // namespace pellamo::toolkit
