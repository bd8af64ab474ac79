#include "tests/hardening/FullDisk.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "records/InterruptedIo.h"

namespace pellamo::hardening {
namespace {

// Small enough to fill in a moment, large enough for the game's two records.
constexpr const char* MountOptions = "size=64k,mode=0755";
constexpr const char* FillerPrefix = "filler-";

// Writes chunks of `size` bytes until the disk refuses one; false when it
// failed for another reason than a full disk.
bool WriteUntilFull(int fd, std::size_t size) {
    static const std::array<char, 4096> zeros{};
    for (;;) {
        const ssize_t wrote = records::RetryInterrupted([&] { return ::write(fd, zeros.data(), size); });
        if (wrote < 0) return errno == ENOSPC;
        // A short write means the last page is used up; the next one says so.
    }
}

}  // namespace

FullDisk::FullDisk(const std::filesystem::path& folder) : folder_(folder) {
    if (::geteuid() != 0) {
        whyNot_ = "mounting a small tmpfs needs root";
        return;
    }
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, MountOptions) != 0) {
        whyNot_ = std::string("tmpfs mount refused: ") + std::strerror(errno);
        return;
    }
    mounted_ = true;
}

FullDisk::~FullDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
}

bool FullDisk::Fill() {
    const std::filesystem::path filler = folder_ / (FillerPrefix + std::to_string(++fillers_));
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        whyNot_ = "cannot create " + filler.string() + ": " + std::strerror(errno);
        return false;
    }
    // Whole pages first, then single bytes for whatever a page left over.
    const bool full = WriteUntilFull(fd, 4096) && WriteUntilFull(fd, 1);
    ::close(fd);
    if (!full || HasRoom()) {
        whyNot_ = "the disk did not fill up";
        return false;
    }
    return true;
}

bool FullDisk::HasRoom() const {
    const std::filesystem::path probe = folder_ / "room-probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool room = false;
    if (fd >= 0) {
        room = ::write(fd, "x", 1) == 1;
        ::close(fd);
        ::unlink(probe.c_str());
    }
    return room;
}

bool FullDisk::IsFiller(const std::filesystem::path& file) const {
    return file.filename().string().rfind(FillerPrefix, 0) == 0;
}

}  // namespace pellamo::hardening
