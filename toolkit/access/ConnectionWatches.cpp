/*
 * Connects libdbus to a poll() loop. Attach gives libdbus the static callbacks, which keep
 * `watches_` and `timers_` in step with what it wants watched. Before a sleep AddPollFds turns
 * both lists into pollfds and a deadline; afterwards Handle passes the results back to libdbus.
 * Handling can call the same callbacks and change the lists, so Handle works from copies and
 * checks that an entry is still listed before using it. The listed pointers belong to libdbus.
 */
#include "toolkit/access/ConnectionWatches.h"

#include <algorithm>

namespace pellamo::toolkit::access {

void ConnectionWatches::Attach(DBusConnection* connection) {
    // libdbus calls AddWatch at once for watches the connection already has, so nothing set up
    // before Attach is missed.
    dbus_connection_set_watch_functions(connection, AddWatch, RemoveWatch, ToggleWatch, this, nullptr);
    dbus_connection_set_timeout_functions(connection, AddTimeout, RemoveTimeout, ToggleTimeout, this, nullptr);
}

void ConnectionWatches::AddPollFds(std::vector<pollfd>& fds, std::optional<Clock::time_point>& deadline) const {
    // Only entries from `first` on are merged, so pollfds the caller had already put in are left
    // alone. An enabled reading and writing watch on descriptor 7 become one entry with POLLIN |
    // POLLOUT.
    const std::size_t first = fds.size();
    for (DBusWatch* watch : watches_) {
        if (!dbus_watch_get_enabled(watch)) continue;
        const unsigned flags = dbus_watch_get_flags(watch);
        const short events = static_cast<short>(((flags & DBUS_WATCH_READABLE) != 0 ? POLLIN : 0) |
                                                ((flags & DBUS_WATCH_WRITABLE) != 0 ? POLLOUT : 0));
        const int fd = dbus_watch_get_unix_fd(watch);
        // libdbus keeps a reading and a writing watch on one socket.
        auto same = std::find_if(fds.begin() + static_cast<std::ptrdiff_t>(first), fds.end(),
                                 [fd](const pollfd& entry) { return entry.fd == fd; });
        if (same != fds.end()) {
            same->events = static_cast<short>(same->events | events);
        } else {
            fds.push_back(pollfd{fd, events, 0});
        }
    }
    for (const Timer& timer : timers_) {
        // The deadline only moves earlier: with timers due in 50 and 20 ms and a caller's deadline
        // in 30 ms, it ends up at 20. Without an enabled timer it stays as it was, even unset.
        if (dbus_timeout_get_enabled(timer.timeout) && (!deadline || timer.due < *deadline)) deadline = timer.due;
    }
}

void ConnectionWatches::Handle(std::span<const pollfd> fds) {
    for (const pollfd& ready : fds) {
        if (ready.revents == 0) continue;
        // Handling one watch may remove others (a connection that hung up
        // drops both of its own), so each is looked up again before use.
        std::vector<DBusWatch*> onSocket;
        for (DBusWatch* watch : watches_) {
            if (dbus_watch_get_unix_fd(watch) == ready.fd) onSocket.push_back(watch);
        }
        for (DBusWatch* watch : onSocket) {
            if (!Watched(watch) || !dbus_watch_get_enabled(watch)) continue;
            const unsigned wanted = dbus_watch_get_flags(watch);
            unsigned flags = 0;
            if ((ready.revents & POLLIN) != 0 && (wanted & DBUS_WATCH_READABLE) != 0) flags |= DBUS_WATCH_READABLE;
            if ((ready.revents & POLLOUT) != 0 && (wanted & DBUS_WATCH_WRITABLE) != 0) flags |= DBUS_WATCH_WRITABLE;
            // Errors and hang-ups are passed on whatever the watch asked for, since poll() reports
            // them unrequested.
            if ((ready.revents & (POLLERR | POLLNVAL)) != 0) flags |= DBUS_WATCH_ERROR;
            if ((ready.revents & POLLHUP) != 0) flags |= DBUS_WATCH_HANGUP;
            if (flags != 0) dbus_watch_handle(watch, flags);
        }
    }
    const auto now = Clock::now();
    // Due timers are collected first, because dbus_timeout_handle can add or remove entries in
    // `timers_` and would upset a loop running over it.
    std::vector<DBusTimeout*> due;
    for (const Timer& timer : timers_) {
        if (dbus_timeout_get_enabled(timer.timeout) && timer.due <= now) due.push_back(timer.timeout);
    }
    for (DBusTimeout* timeout : due) {
        if (!Timed(timeout)) continue;
        // A libdbus timer repeats until it is removed.
        auto timer =
            std::find_if(timers_.begin(), timers_.end(), [timeout](const Timer& t) { return t.timeout == timeout; });
        // Set before the timer is handled, since handling may remove it and leave `timer`
        // dangling. Counting from `now` rather than from the old due time keeps a late loop from
        // firing several times to catch up.
        timer->due = now + std::chrono::milliseconds(dbus_timeout_get_interval(timeout));
        dbus_timeout_handle(timeout);
    }
}

bool ConnectionWatches::Watched(DBusWatch* watch) const {
    return std::find(watches_.begin(), watches_.end(), watch) != watches_.end();
}

bool ConnectionWatches::Timed(DBusTimeout* timeout) const {
    return std::any_of(timers_.begin(), timers_.end(), [timeout](const Timer& t) { return t.timeout == timeout; });
}

dbus_bool_t ConnectionWatches::AddWatch(DBusWatch* watch, void* self) {
    static_cast<ConnectionWatches*>(self)->watches_.push_back(watch);
    return TRUE;
}

void ConnectionWatches::RemoveWatch(DBusWatch* watch, void* self) {
    auto& watches = static_cast<ConnectionWatches*>(self)->watches_;
    watches.erase(std::remove(watches.begin(), watches.end(), watch), watches.end());
}

// Enabled or not is read at each poll, so a toggle needs no bookkeeping.
void ConnectionWatches::ToggleWatch(DBusWatch*, void*) {}

dbus_bool_t ConnectionWatches::AddTimeout(DBusTimeout* timeout, void* self) {
    const auto due = Clock::now() + std::chrono::milliseconds(dbus_timeout_get_interval(timeout));
    static_cast<ConnectionWatches*>(self)->timers_.push_back(Timer{timeout, due});
    return TRUE;
}

void ConnectionWatches::RemoveTimeout(DBusTimeout* timeout, void* self) {
    auto& timers = static_cast<ConnectionWatches*>(self)->timers_;
    timers.erase(
        std::remove_if(timers.begin(), timers.end(), [timeout](const Timer& t) { return t.timeout == timeout; }),
        timers.end());
}

// libdbus toggles a timer to restart its interval.
void ConnectionWatches::ToggleTimeout(DBusTimeout* timeout, void* self) {
    // Adding the timer again reads its interval anew and counts it from now. The entry moves to
    // the end of the list, whose order does not matter.
    RemoveTimeout(timeout, self);
    AddTimeout(timeout, self);
}

}  // namespace pellamo::toolkit::access
