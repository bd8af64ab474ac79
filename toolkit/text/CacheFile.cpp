#include "toolkit/text/CacheFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

namespace pellamo::toolkit {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // close reports a failed delayed write (NFS, a full disk) that write did not.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Each missing folder on the way is made private, as the cache's base
// folder should be; folders that exist are left as they are.
bool MakeFolders(const std::filesystem::path& folder) {
    if (folder.empty() || ::mkdir(folder.c_str(), 0700) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return true;
    }
    if (errno != ENOENT || folder.parent_path() == folder) {
        return false;
    }
    return MakeFolders(folder.parent_path()) && (::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// ".<name>.", which every temporary of the cache file <name> begins with.
// (Built by appending: GCC 12 warns wrongly about "." + std::string.)
std::string TemporaryPrefix(std::string_view name) {
    std::string prefix(1, '.');
    prefix.append(name);
    prefix += '.';
    return prefix;
}

std::string TemporaryName(std::string_view name) {
    static std::mt19937_64 random{std::random_device{}()};
    return TemporaryPrefix(name) + std::to_string(random()) + ".tmp";
}

// A start killed between making its temporary and renaming it leaves one
// behind; the next write takes it away.
void RemoveLeftTemporaries(int directory, const std::filesystem::path& folder, std::string_view name) {
    const std::string prefix = TemporaryPrefix(name);
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string file = it->path().filename().string();
        if (file.starts_with(prefix) && file.ends_with(".tmp")) {
            ::unlinkat(directory, file.c_str(), 0);
        }
    }
}

}  // namespace

std::optional<std::string> ReadCacheFile(const std::filesystem::path& file) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status = {};
    if (fd.Get() < 0 || ::fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_size) > CacheFileLimit) {
        return std::nullopt;
    }
    // Read one byte past the limit, in case the file grew since fstat.
    std::string bytes(CacheFileLimit + 1, '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > CacheFileLimit) {
        return std::nullopt;
    }
    bytes.resize(filled);
    return bytes;
}

bool WriteCacheFile(const std::filesystem::path& folder, std::string_view name, std::string_view bytes) {
    if (!MakeFolders(folder)) {
        return false;
    }
    // Everything below is relative to the folder as opened here, and a
    // folder that is a symbolic link is refused, so a link planted in its
    // place cannot send the file anywhere else.
    Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (directory.Get() < 0) {
        return false;
    }
    RemoveLeftTemporaries(directory.Get(), folder, name);
    const std::string temporary = TemporaryName(name);
    Descriptor file(
        ::openat(directory.Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.Get() < 0) {
        return false;
    }
    const bool written = WriteAll(file.Get(), bytes) && file.Close();
    // rename replaces a link standing at the name itself, never its target.
    if (!written || ::renameat(directory.Get(), temporary.c_str(), directory.Get(), std::string(name).c_str()) != 0) {
        ::unlinkat(directory.Get(), temporary.c_str(), 0);
        return false;
    }
    return true;
}

}  // namespace pellamo::toolkit
