// Fontconfig's answer to one font request, kept in a cache folder so that
// later starts open the font directly: reading fontconfig's configuration
// costs several milliseconds of every start. A kept answer is used only for
// the same request, in the same environment, while none of the paths
// fontconfig's answer hangs on has changed, and while its file is still the
// very file that was kept and opens as a font drawing every glyph the
// request needs; anything else sends the caller to fontconfig. Opening a kept
// answer calls nothing of fontconfig.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <SDL_ttf.h>

#include "toolkit/text/FileStamp.h"
#include "toolkit/text/FontCacheEntry.h"
#include "toolkit/text/FontLookup.h"

namespace pellamo::toolkit {

// The one file in the cache folder; a request other than the kept one
// replaces it.
inline constexpr const char* KeptFontFileName = "label-font";

// Whether every glyph is in the font.
bool ProvidesGlyphs(TTF_Font* font, const std::u32string& glyphs);

class KeptFontAnswer {
public:
    // Reads what the folder keeps; an empty folder keeps nothing.
    KeptFontAnswer(std::filesystem::path folder, const FontRequest& request);

    // The kept font opened at that size, or null when no kept answer holds.
    TTF_Font* Open(int pixels) const;
    // The kept font's path, once Open has opened it.
    const std::string& Path() const { return entry_->font.path; }

    // Keeps fontconfig's answer, with the stamp of the file as it was opened,
    // unless exactly that is kept already. Asks fontconfig for the paths its
    // answer hangs on. Any failure to write is silent: the next start asks
    // fontconfig again.
    void Keep(const FontFile& file, const FileStamp& stamp) const;

private:
    std::filesystem::path folder_;
    const FontRequest& request_;
    std::optional<std::string> keptBytes_;
    std::optional<FontCacheEntry> entry_;  // when it is for this request
};

}  // namespace pellamo::toolkit
