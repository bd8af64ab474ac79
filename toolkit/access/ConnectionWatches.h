// The sockets and timers libdbus wants watched for its connections, kept so
// that the program's own poll() can sleep on them: libdbus never gets a thread
// or a loop of its own, and nothing but a bus's news wakes the program.
#pragma once

#include <dbus/dbus.h>
#include <poll.h>

#include <chrono>
#include <optional>
#include <span>
#include <vector>

namespace pellamo::toolkit::access {

class ConnectionWatches {
public:
    using Clock = std::chrono::steady_clock;

    ConnectionWatches() = default;
    // Every attached connection must be gone (closed and unreferenced) first.
    ~ConnectionWatches() = default;
    ConnectionWatches(const ConnectionWatches&) = delete;
    ConnectionWatches& operator=(const ConnectionWatches&) = delete;

    // From now on the connection's sockets and timers are kept here.
    void Attach(DBusConnection* connection);

    // One pollfd per socket; `deadline` is brought forward to the earliest timer.
    void AddPollFds(std::vector<pollfd>& fds, std::optional<Clock::time_point>& deadline) const;
    // Lets libdbus read and write the sockets that are ready in `fds` (others
    // are ignored) and fires the timers that are due. Messages read are only
    // queued: the connections' owners dispatch them.
    void Handle(std::span<const pollfd> fds);

    std::size_t WatchCount() const { return watches_.size(); }
    std::size_t TimerCount() const { return timers_.size(); }

private:
    struct Timer {
        DBusTimeout* timeout;
        Clock::time_point due;
    };

    static dbus_bool_t AddWatch(DBusWatch* watch, void* self);
    static void RemoveWatch(DBusWatch* watch, void* self);
    static void ToggleWatch(DBusWatch* watch, void* self);
    static dbus_bool_t AddTimeout(DBusTimeout* timeout, void* self);
    static void RemoveTimeout(DBusTimeout* timeout, void* self);
    static void ToggleTimeout(DBusTimeout* timeout, void* self);

    bool Watched(DBusWatch* watch) const;
    bool Timed(DBusTimeout* timeout) const;

    std::vector<DBusWatch*> watches_;
    std::vector<Timer> timers_;
};

}  // namespace pellamo::toolkit::access
