#include "app/SingleInstanceGuard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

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
    records::UniqueFd lock(open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!lock.IsOpen()) {
        reason_ = std::strerror(errno);
        return;
    }
    struct stat info = {};
    const bool ours = fstat(lock.Get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == getuid();
    if (!ours) {
        reason_ = "not a file of the player's own";
        return;
    }
    if (flock(lock.Get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) outcome_ = Outcome::HeldByAnotherCopy;
        reason_ = std::strerror(errno);
        return;
    }
    lock_ = std::move(lock);
    outcome_ = Outcome::Acquired;
}

}  // namespace pellamo
