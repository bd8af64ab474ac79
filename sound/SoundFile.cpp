#include "SoundFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PadSounds.h"

namespace pellamo::sound {

namespace {

// Closes the descriptor on every way out of ReadSoundFile.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

const char* SoundFileName(int direction) {
    static constexpr const char* names[] = {"1.wav", "2.wav", "3.wav", "4.wav"};
    return direction >= 0 && direction < 4 ? names[direction] : "";
}

std::vector<std::uint8_t> ReadSoundFile(const char* fileName) {
    // O_NONBLOCK so that a FIFO named like a sound file cannot hang the game
    // in open(); fstat below turns it away.
    const FileDescriptor file(::open(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0) return {};

    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    if (info.st_size <= 0 || static_cast<std::uintmax_t>(info.st_size) > MaxSoundFileBytes) return {};

    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return {};
        if (got == 0) break;  // the file shrank since fstat; keep what is there
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

}  // namespace pellamo::sound
