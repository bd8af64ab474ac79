// One private D-Bus connection that never blocks: every call is sent with a
// deadline and answered through a callback from the owner's Dispatch, and
// what the bus does not take in time is dropped rather than queued forever.
// Private, because dbus_bus_get would share (or even launch) a bus with SDL.
#pragma once

#include <dbus/dbus.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/access/ConnectionWatches.h"

namespace pellamo::toolkit::access {

struct MessageUnref {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using MessagePtr = std::unique_ptr<DBusMessage, MessageUnref>;

// A bus that answers later than this is taken as stalled.
inline constexpr std::chrono::milliseconds CallDeadline{2000};
// For a call whose answer must never be lost, however late it comes: the bus
// itself answers with an error should the callee go away meanwhile.
inline constexpr std::chrono::milliseconds NoDeadline{DBUS_TIMEOUT_INFINITE};
// Past this much unsent data new messages are dropped: a stalled bus must not
// make the game grow.
inline constexpr long MaxQueuedBytes = 1 << 20;

class BusConnection {
public:
    // The reply, or the error libdbus makes up when the deadline passed or
    // the bus went away.
    using ReplyHandler = std::function<void(DBusMessage& reply)>;

    // Connects (a local socket's connect, no waiting for the other side);
    // nullptr with the reason in `error` when the address is unusable.
    static std::unique_ptr<BusConnection> Open(const std::string& address, ConnectionWatches& watches,
                                               std::string& error);
    // Closes without flushing: nothing waits for a stalled bus.
    ~BusConnection();
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    // Sends `call` with `deadline`; false when it could not even be queued.
    bool Call(MessagePtr call, ReplyHandler onReply, std::chrono::milliseconds deadline = CallDeadline);
    // False when dropped because the queue is full or the connection is gone.
    bool Send(MessagePtr message);
    // The bus's Hello, asynchronously; `onDone` gets whether it succeeded.
    void Hello(std::function<void(bool ok)> onDone);

    // Writes what is still queued, waiting at most `limit` for the socket:
    // for a last message on the way out.
    void FlushFor(std::chrono::milliseconds limit);

    // Hands the queued messages to the filters, objects and reply handlers.
    void DispatchQueued();
    bool HasQueuedMessages() const;
    bool Connected() const;
    std::string UniqueName() const;
    DBusConnection* Raw() const { return connection_; }
    unsigned long Dropped() const { return dropped_; }

private:
    explicit BusConnection(DBusConnection* connection) : connection_(connection) {}
    DBusConnection* connection_;
    unsigned long dropped_ = 0;
};

// True when `reply` is a method return whose first argument is a string,
// given in `value`. libdbus's own errors (NoReply) also carry one string.
bool ReadStringReply(DBusMessage& reply, std::string& value);

}  // namespace pellamo::toolkit::access
