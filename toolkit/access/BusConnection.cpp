/*
 * Sends messages over one libdbus connection and hands the replies to callbacks, without waiting
 * for either. Open connects and attaches the connection to the caller's watches; Hello then goes
 * through Call like other calls and records the name that UniqueName returns. Call and Send share
 * one gate, the connection's state and its unsent bytes, and count what it turns away. Replies
 * stay queued until DispatchQueued runs their handlers.
 */
#include "toolkit/access/BusConnection.h"

#include <utility>

namespace pellamo::toolkit::access {
namespace {

void CallHandler(DBusPendingCall* pending, void* data) {
    DBusMessage* reply = dbus_pending_call_steal_reply(pending);
    if (reply == nullptr) return;
    // The stolen reply is ours to unreference, which happens when the handler returns, so a
    // handler must copy what it wants to keep.
    MessagePtr owned(reply);
    (*static_cast<BusConnection::ReplyHandler*>(data))(*reply);
}

void FreeHandler(void* data) { delete static_cast<BusConnection::ReplyHandler*>(data); }

}  // namespace

std::unique_ptr<BusConnection> BusConnection::Open(const std::string& address, ConnectionWatches& watches,
                                                   std::string& error) {
    DBusError failure;
    dbus_error_init(&failure);
    DBusConnection* connection = dbus_connection_open_private(address.c_str(), &failure);
    if (connection == nullptr) {
        error = failure.message != nullptr ? failure.message : "cannot connect";
        dbus_error_free(&failure);
        return nullptr;
    }
    // A bus that goes away ends our use of it, never the game.
    dbus_connection_set_exit_on_disconnect(connection, FALSE);
    watches.Attach(connection);
    return std::unique_ptr<BusConnection>(new BusConnection(connection));
}

BusConnection::~BusConnection() {
    // A private connection has to be closed before its last reference goes; closing also drops its
    // watches through the ConnectionWatches callbacks.
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
}

bool BusConnection::Call(MessagePtr call, ReplyHandler onReply, std::chrono::milliseconds deadline) {
    // The queue is measured before the new message joins it: at exactly 1048576 unsent bytes one
    // more is still taken, at 1048577 it is dropped and counted.
    if (!Connected() || dbus_connection_get_outgoing_size(connection_) > MaxQueuedBytes) {
        ++dropped_;
        return false;
    }
    DBusPendingCall* pending = nullptr;
    // libdbus can report success yet leave `pending` null when the connection has closed, so both
    // are tested. On false `onReply` never runs, and the caller has to deal with the failure
    // itself.
    if (!dbus_connection_send_with_reply(connection_, call.get(), &pending, static_cast<int>(deadline.count())) ||
        pending == nullptr) {
        return false;
    }
    // The handler goes on the heap because it outlives this function; libdbus deletes it through
    // FreeHandler.
    dbus_pending_call_set_notify(pending, CallHandler, new ReplyHandler(std::move(onReply)), FreeHandler);
    // The connection keeps its own reference until the reply or the deadline.
    dbus_pending_call_unref(pending);
    return true;
}

bool BusConnection::Send(MessagePtr message) {
    if (!Connected() || dbus_connection_get_outgoing_size(connection_) > MaxQueuedBytes) {
        ++dropped_;
        return false;
    }
    return dbus_connection_send(connection_, message.get(), nullptr) != 0;
}

void BusConnection::Hello(std::function<void(bool ok)> onDone) {
    MessagePtr hello(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"));
    // dbus_bus_register would wait for the answer.
    const bool sent = Call(std::move(hello), [this, onDone](DBusMessage& reply) {
        std::string name;
        const bool ok = ReadStringReply(reply, name);
        if (ok) dbus_bus_set_unique_name(connection_, name.c_str());
        onDone(ok);
    });
    // An unsent call gets no reply, so the failure is reported here, before Hello returns.
    if (!sent) onDone(false);
}

void BusConnection::FlushFor(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (Connected() && dbus_connection_has_messages_to_send(connection_)) {
        // Rounded up, so 0.3 ms left still waits 1 ms instead of counting as 0 and giving up
        // early; once `end` has passed the result is 0 or less.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) return;
        // Reads too, but dispatches nothing: no handler runs here.
        if (!dbus_connection_read_write(connection_, static_cast<int>(left))) return;
    }
}

void BusConnection::DispatchQueued() {
    while (dbus_connection_dispatch(connection_) == DBUS_DISPATCH_DATA_REMAINS) {
    }
}

// Messages already read no longer make the socket readable, so poll() alone would not wake the
// program for them.
bool BusConnection::HasQueuedMessages() const {
    return dbus_connection_get_dispatch_status(connection_) == DBUS_DISPATCH_DATA_REMAINS;
}

bool BusConnection::Connected() const { return dbus_connection_get_is_connected(connection_) != 0; }

std::string BusConnection::UniqueName() const {
    const char* name = dbus_bus_get_unique_name(connection_);
    return name != nullptr ? name : "";
}

bool ReadStringReply(DBusMessage& reply, std::string& value) {
    if (dbus_message_get_type(&reply) != DBUS_MESSAGE_TYPE_METHOD_RETURN) return false;
    DBusMessageIter args;
    if (!dbus_message_iter_init(&reply, &args) || dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_STRING) {
        return false;
    }
    const char* text = nullptr;
    dbus_message_iter_get_basic(&args, &text);
    value = text;
    return true;
}

}  // namespace pellamo::toolkit::access
