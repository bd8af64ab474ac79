#include "app/SingleInstanceGuard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pellamo {

namespace {

// The session's runtime folder is private to the user; without one, fall
// back to a per-user name in /tmp and make sure the file there is ours.
std::string ChooseLockPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/Pellamo.lock";
    return "/tmp/Pellamo-" + std::to_string(getuid()) + ".lock";
}

}  // namespace

SingleInstanceGuard::SingleInstanceGuard() : path_(ChooseLockPath()) {
    const int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason_ = std::strerror(errno);
        return;
    }
    struct stat info {};
    const bool ours = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid();
    if (!ours) {
        reason_ = "not a file of the player's own";
        close(fd);
        return;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) outcome_ = Outcome::HeldByAnotherCopy;
        reason_ = std::strerror(errno);
        close(fd);
        return;
    }
    fd_ = fd;
    outcome_ = Outcome::Acquired;
}

SingleInstanceGuard::~SingleInstanceGuard() {
    if (fd_ >= 0) close(fd_);
}

}  // namespace pellamo
