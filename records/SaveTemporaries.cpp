#include "SaveTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>

namespace pellamo::records {
namespace {

constexpr mode_t NewFileMode = 0644;  // the umask is applied by open()
constexpr int MaxTemporaryNameAttempts = 64;
// A leading dot keeps the short-lived file out of a player's listing; the
// word "pellamo-save" keeps the pattern from matching a file a player made,
// such as "rec.bin.backup".
constexpr std::string_view NameInfix = ".pellamo-save-";
constexpr std::size_t SuffixLength = 6;
constexpr std::string_view SuffixLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string NamePrefix(std::string_view recordName)
{
    std::string prefix = ".";
    prefix += recordName;
    prefix += NameInfix;
    return prefix;
}

// Six letters or digits that differ between processes, calls and moments, so
// that two saves never pick the same temporary name by more than chance.
std::string TemporarySuffix()
{
    static std::atomic<std::uint64_t> calls{0};
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t mix = (static_cast<std::uint64_t>(::getpid()) << 40) ^
                        static_cast<std::uint64_t>(now.tv_nsec) ^
                        (static_cast<std::uint64_t>(now.tv_sec) << 20) ^
                        (calls.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    // splitmix64 finaliser, to spread the inputs over all the letters.
    mix = (mix ^ (mix >> 30)) * 0xBF58476D1CE4E5B9ull;
    mix = (mix ^ (mix >> 27)) * 0x94D049BB133111EBull;
    mix ^= mix >> 31;

    std::string suffix(SuffixLength, '\0');
    for (char& letter : suffix) {
        letter = SuffixLetters[mix % SuffixLetters.size()];
        mix /= SuffixLetters.size();
    }
    return suffix;
}

}  // namespace

UniqueFd CreateSaveTemporary(const std::filesystem::path& target, std::filesystem::path& name)
{
    const std::string prefix = NamePrefix(target.filename().string());
    for (int attempt = 0; attempt < MaxTemporaryNameAttempts; ++attempt) {
        name = target.parent_path() / (prefix + TemporarySuffix());
        // O_EXCL guarantees the file is ours and not something already there.
        UniqueFd file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode));
        if (!file.IsOpen()) {
            if (errno == EEXIST) {
                continue;
            }
            return file;
        }
        // Only a start clearing leftovers could hold it already, and it is
        // about to remove the name: leave this one to it and pick another.
        if (::flock(file.Get(), LOCK_EX | LOCK_NB) == 0) {
            return file;
        }
    }
    return UniqueFd();
}

bool IsSaveTemporaryName(std::string_view name, std::string_view recordName)
{
    const std::string prefix = NamePrefix(recordName);
    if (name.size() != prefix.size() + SuffixLength || name.substr(0, prefix.size()) != prefix) {
        return false;
    }
    return name.substr(prefix.size()).find_first_not_of(SuffixLetters) == std::string_view::npos;
}

void RemoveLeftoverTemporaries(const std::filesystem::path& folder, std::string_view recordName)
{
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
        const UniqueFd file(::openat(folderFd, entry->d_name,
                                     O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
        struct stat info {};
        if (!file.IsOpen() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid()) {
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
