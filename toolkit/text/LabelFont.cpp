#include "toolkit/text/LabelFont.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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
        // Only when fontconfig could search is the font really missing.
        if (auto failure = FontconfigFailure()) {
            throw std::runtime_error("Cannot look for the labels' font: " + *failure + ".");
        }
        ThrowMissing("");
    }
    const FontFile file = std::move(*found);

    // Opened here rather than by SDL_ttf, whose message leaves out the
    // system's reason (too many open files, no permission).
    std::FILE* stream = std::fopen(file.path.c_str(), "rbe");
    if (stream == nullptr) {
        throw std::runtime_error("Cannot open the labels' font " + file.path + ": " + std::strerror(errno) + ".");
    }
    SDL_RWops* source = SDL_RWFromFP(stream, SDL_TRUE);
    if (source == nullptr) {
        std::fclose(stream);
        throw std::runtime_error(std::string("Cannot read the labels' font: ") + SDL_GetError());
    }
    if (TTF_Init() != 0) {
        SDL_RWclose(source);
        throw std::runtime_error(std::string("Could not start SDL_ttf: ") + TTF_GetError());
    }
    font_ = TTF_OpenFontIndexRW(source, 1, pixels, file.index);  // closes the source either way
    if (font_ == nullptr) {
        const std::string reason = TTF_GetError();
        TTF_Quit();
        ThrowMissing(" (" + file.path + ": " + reason + ")");
    }
    TTF_SetFontStyle(font_, style);
}

LabelFont::~LabelFont() {
    TTF_CloseFont(font_);
    TTF_Quit();
}

}  // namespace pellamo::toolkit
