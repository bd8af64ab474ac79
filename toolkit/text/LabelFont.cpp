#include "toolkit/text/LabelFont.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "toolkit/text/KeptFontAnswer.h"

namespace pellamo::toolkit {
namespace {

[[noreturn]] void ThrowMissing(const std::string& detail) {
    throw std::runtime_error(std::string(MissingLabelFontMessage) + detail);
}

}  // namespace

LabelFont::LabelFont(const FontRequest& request, int style, int pixels, const std::filesystem::path& cacheFolder) {
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("Could not start SDL_ttf: ") + TTF_GetError());
    }
    try {
        Open(request, pixels, cacheFolder);
    } catch (...) {
        TTF_Quit();  // the destructor does not run for a throwing constructor
        throw;
    }
    TTF_SetFontStyle(font_, style);
}

void LabelFont::Open(const FontRequest& request, int pixels, const std::filesystem::path& cacheFolder) {
    const KeptFontAnswer kept(cacheFolder, request);
    if ((font_ = kept.Open(pixels)) != nullptr) {
        path_ = kept.Path();
        return;
    }

    auto found = FindFont(request);
    if (!found) {
        // Only when fontconfig could search is the font really missing.
        if (auto failure = FontconfigFailure()) {
            throw std::runtime_error("Cannot look for the labels' font: " + *failure + ".");
        }
        ThrowMissing("");
    }
    FontFile file = std::move(*found);

    // Opened here rather than by SDL_ttf, whose message leaves out the
    // system's reason (too many open files, no permission).
    std::FILE* stream = std::fopen(file.path.c_str(), "rbe");
    if (stream == nullptr) {
        throw std::runtime_error("Cannot open the labels' font " + file.path + ": " + std::strerror(errno) + ".");
    }
    const FileStamp stamp = StampOfOpen(fileno(stream));
    SDL_RWops* source = SDL_RWFromFP(stream, SDL_TRUE);
    if (source == nullptr) {
        std::fclose(stream);
        throw std::runtime_error(std::string("Cannot read the labels' font: ") + SDL_GetError());
    }
    font_ = TTF_OpenFontIndexRW(source, 1, pixels, file.index);  // closes the source either way
    if (font_ == nullptr) {
        ThrowMissing(" (" + file.path + ": " + TTF_GetError() + ")");
    }
    path_ = file.path;
    // A font without the glyphs would be refused when read back; keeping it
    // would only make every start ask twice.
    if (ProvidesGlyphs(font_, request.glyphs)) {
        kept.Keep(file, stamp);
    }
}

LabelFont::~LabelFont() {
    TTF_CloseFont(font_);
    TTF_Quit();
}

}  // namespace pellamo::toolkit
