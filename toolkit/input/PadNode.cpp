#include "toolkit/input/PadNode.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>

#include "toolkit/input/HidrawSiblings.h"

namespace pellamo::toolkit {
namespace {

// Empties fd; false when it has failed (end of file or a failing device).
// The bound keeps a flooding device from holding the loop: what is left
// wakes it again at once.
bool Empty(int fd, bool& hadNews) {
    // A whole number of evdev events (24 bytes each); a hidraw read takes one
    // report whatever the size.
    alignas(8) char discard[24 * 64];
    for (int reads = 0; reads < 16; ++reads) {
        const ssize_t got = ::read(fd, discard, sizeof discard);
        if (got > 0) {
            hadNews = true;
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        return got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
    return true;
}

// The evdev nodes that stand in for a pad SDL reads through hidraw: a hidraw
// node's siblings, or a pair of Joy-Cons' (SDL names the pair by a bare name;
// one with a folder names a test's /dev).
std::vector<std::string> StandInsFor(const std::filesystem::path& path) {
    if (path.filename() != JoyConPairPath) return EvdevSiblingsOf(path.native());
    return JoyConPairSiblings(path.has_parent_path() ? path.parent_path().native() : "/dev");
}

}  // namespace

PadNode::PadNode(const char* path) {
    if (path == nullptr || *path == '\0') return;
    for (const std::string& standIn : StandInsFor(path)) Open(standIn.c_str());
    staleQueue_ = Watchable();
    // Without siblings the hidraw node itself still wakes the loop for a
    // press, if for everything else too; a pair without them has no node.
    if (!Watchable() && std::filesystem::path(path).filename() != JoyConPairPath) Open(path);
}

PadNode::~PadNode() { CloseAll(); }

PadNode::PadNode(PadNode&& other) noexcept
    : fds_(std::exchange(other.fds_, {})), staleQueue_(other.staleQueue_), readUntil_(other.readUntil_) {}

PadNode& PadNode::operator=(PadNode&& other) noexcept {
    if (this != &other) {
        CloseAll();
        fds_ = std::exchange(other.fds_, {});
        staleQueue_ = other.staleQueue_;
        readUntil_ = other.readUntil_;
    }
    return *this;
}

void PadNode::Open(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) fds_.push_back(fd);
}

void PadNode::CloseAll() {
    for (const int fd : fds_) ::close(fd);
    fds_.clear();
}

void PadNode::Drain(Clock::time_point now) {
    bool hadNews = false;
    const auto failed = std::remove_if(fds_.begin(), fds_.end(), [&hadNews](int fd) {
        if (Empty(fd, hadNews)) return false;
        ::close(fd);
        return true;
    });
    fds_.erase(failed, fds_.end());
    if (hadNews && staleQueue_) readUntil_ = now + std::chrono::milliseconds(ReadAfterNewsMs);
}

}  // namespace pellamo::toolkit
