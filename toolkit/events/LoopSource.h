// Something besides the display that the event loop serves while it sleeps:
// a bus connection, say. It names the sockets to watch and the next moment it
// needs the loop, and is handed back what woke the loop; it never runs or
// wakes the program otherwise.
#pragma once

#include <poll.h>

#include <chrono>
#include <optional>
#include <span>
#include <vector>

namespace pellamo::toolkit {

class LoopSource {
public:
    using Clock = std::chrono::steady_clock;

    virtual ~LoopSource() = default;
    // Appends the sockets to wait on and brings `deadline` forward to the
    // earliest moment something is due (now, when work is waiting).
    virtual void AddPollFds(std::vector<pollfd>& fds, std::optional<Clock::time_point>& deadline) const = 0;
    // After the poll: `fds` may hold anyone's entries, only its own are looked at.
    virtual void Dispatch(std::span<const pollfd> fds) = 0;
    // Talking to someone now, so a loop that cannot watch the sockets (SDL's
    // own wait, under Wayland) looks at them often; otherwise seldom.
    virtual bool Busy() const = 0;
};

}  // namespace pellamo::toolkit
