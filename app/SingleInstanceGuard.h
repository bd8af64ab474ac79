// Lets one copy of the game run per user session: an exclusive lock on
// $XDG_RUNTIME_DIR/Pellamo.lock, held until the process ends (the system
// drops it then, also after a crash).
#pragma once

namespace pellamo {

class SingleInstanceGuard {
public:
    SingleInstanceGuard();
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // False when another copy holds the lock, or the lock cannot be made.
    bool Acquired() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace pellamo
