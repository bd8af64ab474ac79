/*
 * Reduces the program's name to a single path component and puts it under the first environment
 * variable that holds an absolute path; an empty path tells the caller to go without a cache.
 */
#include "toolkit/text/UserCacheFolder.h"

#include <cstdlib>
#include <string>

namespace pellamo::toolkit {
namespace {

std::string FolderName(std::string_view programName) {
    std::string name;
    for (const char c : programName) {
        // A '/' turns into '-', so the name cannot add folder levels, and each byte of a
        // multi-byte UTF-8 letter gives its own '-'.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (c >= 'A' && c <= 'Z') {
            name += static_cast<char>(c - 'A' + 'a');
        } else {
            name += plain ? c : '-';
        }
    }
    // "." and ".." would name the base folder or its parent.
    if (name.find_first_not_of('.') == std::string::npos) {
        return {};
    }
    return name;
}

// An unset variable, an empty one and a relative path all count as not given.
bool Absolute(const char* folder) { return folder != nullptr && folder[0] == '/'; }

}  // namespace

std::filesystem::path UserCacheFolder(std::string_view programName) {
    const std::string name = FolderName(programName);
    if (name.empty()) {
        return {};
    }
    if (const char* cacheHome = std::getenv("XDG_CACHE_HOME"); Absolute(cacheHome)) {
        return std::filesystem::path(cacheHome) / name;
    }
    if (const char* home = std::getenv("HOME"); Absolute(home)) {
        return std::filesystem::path(home) / ".cache" / name;
    }
    return {};
}

}  // namespace pellamo::toolkit
