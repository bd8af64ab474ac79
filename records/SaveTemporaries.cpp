#include "records/SaveTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "records/FileCreationMask.h"

namespace pellamo::records {
namespace {

// What a new record gets, less the umask, as open() would have made it.
constexpr mode_t NewFileMode = 0644;
// Only a start clearing leftovers at that very moment makes a try fail.
constexpr int MaxTemporaryAttempts = 8;
// A leading dot keeps the short-lived file out of a player's listing; the
// word "pellamo-save" keeps the pattern from matching a file a player made,
// such as "rec.bin.backup".
constexpr std::string_view NameInfix = ".pellamo-save-";
// mkostemp replaces the six X with letters and digits.
constexpr std::string_view NameSuffixTemplate = "XXXXXX";
constexpr std::string_view SuffixLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string NamePrefix(std::string_view recordName) {
    std::string prefix = ".";
    prefix += recordName;
    prefix += NameInfix;
    return prefix;
}

}  // namespace

UniqueFd CreateSaveTemporary(const std::filesystem::path& target, std::filesystem::path& name) {
    std::string pattern = (target.parent_path() / NamePrefix(target.filename().string())).string();
    pattern += NameSuffixTemplate;
    for (int attempt = 0; attempt < MaxTemporaryAttempts; ++attempt) {
        // mkostemp makes a new file of ours (O_EXCL) under a name no other
        // file has, retrying names itself.
        std::string candidate = pattern;
        UniqueFd file(::mkostemp(candidate.data(), O_CLOEXEC));
        if (!file.IsOpen()) {
            return file;
        }
        name = candidate;
        // Only a start clearing leftovers could hold it already, and it is
        // about to remove the name: leave this one to it and pick another.
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        // mkostemp makes the file private; where the mask cannot be read it
        // stays so, which keeps the record the player's alone.
        if (const std::optional<mode_t> mask = FileCreationMask()) {
            [[maybe_unused]] const int modeSet = ::fchmod(file.Get(), NewFileMode & ~*mask);
        }
        return file;
    }
    return UniqueFd();
}

bool IsSaveTemporaryName(std::string_view name, std::string_view recordName) {
    const std::string prefix = NamePrefix(recordName);
    if (name.size() != prefix.size() + NameSuffixTemplate.size() || name.substr(0, prefix.size()) != prefix) {
        return false;
    }
    return name.substr(prefix.size()).find_first_not_of(SuffixLetters) == std::string_view::npos;
}

void RemoveLeftoverTemporaries(const std::filesystem::path& folder, std::string_view recordName) {
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (listing == nullptr) {
        return;
    }
    const int folderFd = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsSaveTemporaryName(entry->d_name, recordName)) {
            continue;
        }
        // Never follow a link or wait on a FIFO that merely took the name.
        const UniqueFd file(
            ::openat(folderFd, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
        struct stat info = {};
        if (!file.IsOpen() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
            continue;
        }
        // A save in progress holds its temporary locked; a killed one no longer can.
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) == 0) {
            ::unlinkat(folderFd, entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

}  // namespace pellamo::records
