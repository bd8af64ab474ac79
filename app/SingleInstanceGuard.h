// Lets one copy of the game run per user session: an exclusive lock on
// $XDG_RUNTIME_DIR/Pellamo.lock, held until the process ends (the system
// drops it then, also after a crash).
#pragma once

#include <string>

#include "records/UniqueFd.h"

namespace pellamo {

class SingleInstanceGuard {
public:
    enum class Outcome {
        Acquired,
        HeldByAnotherCopy,
        // The lock file cannot be made or is not the user's own.
        Unavailable,
    };

    SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    Outcome Result() const { return outcome_; }
    const std::string& LockPath() const { return path_; }
    // Why the lock is Unavailable, in the system's words where it gave some.
    const std::string& Reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
    records::UniqueFd lock_;  // held open for the life of the guard
    Outcome outcome_ = Outcome::Unavailable;
};

}  // namespace pellamo
