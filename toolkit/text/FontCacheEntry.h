// What is kept of one answer fontconfig gave: the request it answered, the
// font file with its stamp, and what fontconfig's answer hangs on (its
// environment, and the stamps of its configuration, font and cache folders),
// so that a later start can tell without fontconfig whether the answer still
// holds. Nothing here touches fontconfig, SDL or the disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/text/FileStamp.h"
#include "toolkit/text/FontLookup.h"

namespace pellamo::toolkit {

struct WatchedPath {
    std::string path;
    FileStamp stamp;

    bool operator==(const WatchedPath&) const = default;
};

// A variable's value, or nothing where it was unset.
using EnvironmentValue = std::pair<std::string, std::optional<std::string>>;

struct FontCacheEntry {
    std::string request;  // RequestKey of the request answered
    FontFile font;
    FileStamp fontStamp;
    std::vector<EnvironmentValue> environment;
    std::vector<WatchedPath> watched;
};

// The request in a form that differs whenever the request does.
std::string RequestKey(const FontRequest& request);

// The entry as a small file's bytes, closed by a checksum so that a torn or
// damaged file is never taken for an answer.
std::string FormatFontCacheEntry(const FontCacheEntry& entry);
// Nothing unless the bytes are exactly what FormatFontCacheEntry makes.
std::optional<FontCacheEntry> ParseFontCacheEntry(std::string_view bytes);

}  // namespace pellamo::toolkit
