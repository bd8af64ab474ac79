#include "toolkit/text/KeptFontAnswer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "toolkit/text/CacheFile.h"
#include "toolkit/text/FontAnswerCheck.h"

namespace pellamo::toolkit {

bool ProvidesGlyphs(TTF_Font* font, const std::u32string& glyphs) {
    for (const char32_t glyph : glyphs) {
        if (TTF_GlyphIsProvided32(font, glyph) == 0) {
            return false;
        }
    }
    return true;
}

KeptFontAnswer::KeptFontAnswer(std::filesystem::path folder, const FontRequest& request)
    : folder_(std::move(folder)), request_(request) {
    if (folder_.empty()) {
        return;
    }
    keptBytes_ = ReadCacheFile(folder_ / KeptFontFileName);
    if (keptBytes_) {
        entry_ = ParseFontCacheEntry(*keptBytes_);
    }
    if (entry_ && entry_->request != RequestKey(request_)) {
        entry_.reset();
    }
}

TTF_Font* KeptFontAnswer::Open(int pixels) const {
    if (!entry_ || !StillCurrent(*entry_)) {
        return nullptr;
    }
    // O_NONBLOCK, so that a FIFO put in the font's place cannot hold up the
    // start; the stamp is taken of the file as opened, so the file checked
    // is the file read.
    const int fd = ::open(entry_->font.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return nullptr;
    }
    const FileStamp stamp = StampOfOpen(fd);
    std::FILE* stream = nullptr;
    if (stamp != entry_->fontStamp || stamp.type != S_IFREG || (stream = ::fdopen(fd, "rb")) == nullptr) {
        ::close(fd);
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromFP(stream, SDL_TRUE);
    if (source == nullptr) {
        std::fclose(stream);
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndexRW(source, 1, pixels, entry_->font.index);  // closes the source either way
    if (font != nullptr && !ProvidesGlyphs(font, request_.glyphs)) {
        TTF_CloseFont(font);
        return nullptr;
    }
    return font;
}

void KeptFontAnswer::Keep(const FontFile& file, const FileStamp& stamp) const {
    if (folder_.empty()) {
        return;
    }
    const FontCacheEntry entry{RequestKey(request_), file, stamp, FontconfigEnvironment(),
                               StampsNow(FontconfigWatchedPaths())};
    const std::string bytes = FormatFontCacheEntry(entry);
    // One too large would never be read back.
    if (bytes.size() <= CacheFileLimit && bytes != keptBytes_) {
        WriteCacheFile(folder_, KeptFontFileName, bytes);
    }
}

}  // namespace pellamo::toolkit
