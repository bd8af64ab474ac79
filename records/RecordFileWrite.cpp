#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>

#include "RecordFileIo.h"
#include "UniqueFd.h"

namespace pellamo::records {
namespace {

constexpr mode_t NewFileMode = 0644;  // the umask is applied by open()
constexpr int MaxTemporaryNameAttempts = 64;

bool WriteAllAt(int fd, const RecordBytes& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                       static_cast<off_t>(done));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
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

    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(6, '\0');
    for (char& letter : suffix) {
        letter = Letters[mix % (sizeof(Letters) - 1)];
        mix /= sizeof(Letters) - 1;
    }
    return suffix;
}

// Creates a new, empty temporary file next to `target`; O_EXCL guarantees it
// is ours and not something that was already there.
UniqueFd CreateTemporary(const std::filesystem::path& target, std::filesystem::path& name)
{
    for (int attempt = 0; attempt < MaxTemporaryNameAttempts; ++attempt) {
        name = target;
        name += "." + TemporarySuffix();
        UniqueFd file(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode));
        if (file.IsOpen() || errno != EEXIST) {
            return file;
        }
    }
    return UniqueFd();
}

// Best effort: makes the rename itself survive a power cut. The record is
// already whole whether or not this succeeds.
void SyncFolder(const std::filesystem::path& folder)
{
    const char* name = folder.empty() ? "." : folder.c_str();
    UniqueFd directory(::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.IsOpen()) {
        ::fsync(directory.Get());
    }
}

bool ReplaceThroughTemporary(const std::filesystem::path& folder,
                             const std::filesystem::path& target, const RecordBytes& bytes)
{
    struct stat old {};
    const bool recordExists = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    std::filesystem::path temporary;
    UniqueFd file = CreateTemporary(target, temporary);
    if (!file.IsOpen()) {
        return false;
    }

    bool written = WriteAllAt(file.Get(), bytes);
    if (written && recordExists) {
        // The replacement takes over the record's mode; the owner is kept too
        // where we are allowed to set it, and left as ours where we are not.
        written = ::fchmod(file.Get(), old.st_mode & 0777) == 0;
        [[maybe_unused]] const int ownerKept = ::fchown(file.Get(), old.st_uid, old.st_gid);
    }
    written = written && ::fsync(file.Get()) == 0;
    written = file.Close() && written;
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

// For a folder that does not let us add a file, so only for a record that
// already exists: making it here could leave an empty file behind when the
// write then fails (a full disk), which the next start would read as a value.
// Writing the bytes before cutting the length means a crash part-way never
// leaves an empty or short file, which truncating first would.
bool OverwriteInPlace(const std::filesystem::path& target, const RecordBytes& bytes)
{
    UniqueFd file(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (!file.IsOpen()) {
        return false;
    }
    bool written = WriteAllAt(file.Get(), bytes) &&
                   ::ftruncate(file.Get(), static_cast<off_t>(bytes.size())) == 0 &&
                   ::fsync(file.Get()) == 0;
    return file.Close() && written;
}

// A record the player made read-only stays as it is. Writing the file itself
// would be refused, so the save is, even where the folder would let a new
// file be renamed over it.
bool RecordMayBeWritten(const std::filesystem::path& target)
{
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

}  // namespace

bool WriteRecordFile(const std::filesystem::path& folder, const char* fileName,
                     const RecordBytes& bytes)
{
    const std::filesystem::path target = folder / fileName;
    if (!RecordMayBeWritten(target)) {
        return false;
    }
    return ReplaceThroughTemporary(folder, target, bytes) || OverwriteInPlace(target, bytes);
}

}  // namespace pellamo::records
