#include "toolkit/input/DeviceArrivals.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cstdint>

namespace pellamo::toolkit {
namespace {

// A node made, removed or renamed, or its permissions set once udev (or
// logind, for the seat's user) has made it usable: SDL's own folder watch
// looks at the same changes.
constexpr std::uint32_t NodeChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;

bool Woke(std::span<const pollfd> fds, int fd) {
    for (const pollfd& entry : fds) {
        if (entry.fd == fd && fd >= 0) return entry.revents != 0;
    }
    return false;
}

// Reads the changes waiting; the names do not matter, only that there were some.
void Empty(int fd) {
    alignas(inotify_event) std::array<char, 4096> buffer{};
    for (int reads = 0; reads < 16; ++reads) {
        if (::read(fd, buffer.data(), buffer.size()) <= 0) return;
    }
}

}  // namespace

DeviceArrivals::DeviceArrivals(const std::string& deviceFolder) {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return;
    // A machine without the folder has no input devices yet; udev still
    // tells of the first one where it runs.
    if (::inotify_add_watch(fd, deviceFolder.c_str(), NodeChanges | IN_ONLYDIR) < 0) {
        ::close(fd);
        return;
    }
    folderWatch_ = fd;
}

DeviceArrivals::~DeviceArrivals() {
    if (folderWatch_ >= 0) ::close(folderWatch_);
}

int DeviceArrivals::Watch(std::span<pollfd> fds) const {
    std::size_t watched = 0;
    for (const int fd : {udev_.Descriptor(), folderWatch_}) {
        if (fd >= 0 && watched < fds.size()) fds[watched++] = pollfd{fd, POLLIN, 0};
    }
    return static_cast<int>(watched);
}

bool DeviceArrivals::Take(std::span<const pollfd> fds) {
    bool news = false;
    if (Woke(fds, udev_.Descriptor())) {
        udev_.Drain();
        news = true;
    }
    if (Woke(fds, folderWatch_)) {
        Empty(folderWatch_);
        news = true;
    }
    return news;
}

}  // namespace pellamo::toolkit
