#include "window/toolkit/input/PadNode.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace pellamo::toolkit {

PadNode::PadNode(const char* path) {
    if (path != nullptr && *path != '\0') {
        fd_ = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    }
}

PadNode::~PadNode() { Close(); }

PadNode::PadNode(PadNode&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

PadNode& PadNode::operator=(PadNode&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void PadNode::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void PadNode::Drain() {
    // A whole number of evdev events (24 bytes each); a hidraw read takes one
    // report whatever the size. The bound keeps a flooding device from
    // holding the loop: what is left wakes it again at once.
    alignas(8) char discard[24 * 64];
    for (int reads = 0; reads < 16 && fd_ >= 0; ++reads) {
        const ssize_t got = ::read(fd_, discard, sizeof discard);
        if (got > 0) continue;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        Close();  // end of file or a failing device
    }
}

}  // namespace pellamo::toolkit
