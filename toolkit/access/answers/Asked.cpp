/*
 * Helpers shared by the interfaces' answers: they start replies, make errors, read a call's
 * arguments and form object references.
 */
#include "toolkit/access/answers/Asked.h"

#include <cstdarg>

#include "toolkit/access/ObjectReference.h"

namespace pellamo::toolkit::access {

MessagePtr NewReply(DBusMessage& call, DBusMessageIter& it) {
    MessagePtr reply(dbus_message_new_method_return(&call));
    // `it` writes into the message itself, which stays in place when the MessagePtr is moved, so
    // the caller can go on appending.
    dbus_message_iter_init_append(reply.get(), &it);
    return reply;
}

MessagePtr Error(DBusMessage& call, const char* name, const std::string& why) {
    return MessagePtr(dbus_message_new_error(&call, name, why.c_str()));
}

MessagePtr WrongArguments(DBusMessage& call) { return Error(call, DBUS_ERROR_INVALID_ARGS, "wrong arguments"); }

bool ReadArgs(DBusMessage& call, int firstType, ...) {
    // Arguments come as pairs of type and pointer, closed by DBUS_TYPE_INVALID. The null error
    // discards libdbus's reason; callers only learn that reading failed.
    va_list args;
    va_start(args, firstType);
    const bool ok = dbus_message_get_args_valist(&call, nullptr, firstType, args) != 0;
    va_end(args);
    return ok;
}

BusRef RefOf(NodeId node, const ServedApplication& application) { return NodeRef(application.uniqueName, node); }

BusRef NullRef() { return {"", NullPath}; }

}  // namespace pellamo::toolkit::access
