/*
 * Looks up a font file for the request, opens it with the given size and style, and holds the font
 * together with one SDL_ttf initialisation until destruction.
 */
#include "window/toolkit/LabelFont.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace pellamo::toolkit {
namespace {

[[noreturn]] void ThrowMissing(const std::string& detail) {
    throw std::runtime_error(std::string(MissingLabelFontMessage) + detail);
}

}  // namespace

LabelFont::LabelFont(const FontRequest& request, int style, int pixels) {
    auto found = FindFont(request);
    if (!found) {
        ThrowMissing("");
    }
    file_ = std::move(*found);

    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("Could not start SDL_ttf: ") + TTF_GetError());
    }
    font_ = TTF_OpenFontIndex(file_.path.c_str(), pixels, file_.index);
    if (font_ == nullptr) {
        // A constructor that throws never reaches its destructor, so TTF_Init is balanced here,
        // after the reason has been copied.
        const std::string reason = TTF_GetError();
        TTF_Quit();
        ThrowMissing(" (" + file_.path + ": " + reason + ")");
    }
    TTF_SetFontStyle(font_, style);
}

LabelFont::~LabelFont() {
    // The font has to be closed while SDL_ttf is still running.
    TTF_CloseFont(font_);
    TTF_Quit();
}

}  // namespace pellamo::toolkit
