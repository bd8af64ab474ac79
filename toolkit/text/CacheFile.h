// One small file in a cache folder of the player's, read and replaced with
// care: whatever stands at its path (a FIFO, a folder, a huge file, a link
// into somewhere else) neither blocks nor misleads the program, and a write
// that fails for any reason leaves nothing behind. No fsync: a cache that is
// lost or torn by a crash is only asked for again.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pellamo::toolkit {

// The most a cache file may hold; anything larger is not one of ours.
constexpr std::size_t CacheFileLimit = 64 * 1024;

// The file's bytes, or nothing when it is missing, not a regular file, larger
// than CacheFileLimit or cannot be read.
std::optional<std::string> ReadCacheFile(const std::filesystem::path& file);

// Replaces folder/name with the bytes at once (a temporary file beside it,
// then a rename), making the folder (0700) and its missing parents first;
// the file is 0600. False, with nothing left behind, when it cannot.
bool WriteCacheFile(const std::filesystem::path& folder, std::string_view name, std::string_view bytes);

}  // namespace pellamo::toolkit
