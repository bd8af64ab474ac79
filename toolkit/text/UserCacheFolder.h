// Where a program keeps what it can always work out again: the user's cache
// folder, as the XDG base directory rules place it.
#pragma once

#include <filesystem>
#include <string_view>

namespace pellamo::toolkit {

// $XDG_CACHE_HOME/<name>, else $HOME/.cache/<name>, where <name> is the
// program's name in lower case with anything but letters, digits, '-', '_'
// and '.' made '-' ("Pellamo": "pellamo"). A relative XDG_CACHE_HOME is
// ignored, as the rules say. Empty, meaning no cache, when neither variable
// gives an absolute folder or the name gives no folder name.
std::filesystem::path UserCacheFolder(std::string_view programName);

}  // namespace pellamo::toolkit
