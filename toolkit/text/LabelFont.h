// The one font every label is drawn with: a 12-pixel bold Japanese Gothic.
#pragma once

#include <filesystem>
#include <string>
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
    // drawn sharp at that size rather than enlarged. With a cache folder,
    // fontconfig's answer is kept there and opened directly on later starts
    // while it holds (KeptFontAnswer.h); fontconfig is then not started at all.
    explicit LabelFont(const FontRequest& request = LabelFontRequest(), int style = TTF_STYLE_BOLD,
                       int pixels = LabelFontPixels, const std::filesystem::path& cacheFolder = {});
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;
    ~LabelFont();

    TTF_Font* Get() const { return font_; }
    // The file the font was opened from.
    const std::string& Path() const { return path_; }

private:
    void Open(const FontRequest& request, int pixels, const std::filesystem::path& cacheFolder);

    TTF_Font* font_ = nullptr;
    std::string path_;
};

}  // namespace pellamo::toolkit
