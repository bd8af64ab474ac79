// One call on one of the tree's objects, with all that answering it may read,
// and what an answer is. Answers are plain functions of these, so each can be
// checked without a bus.
#pragma once

#include <dbus/dbus.h>

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/access/AccessibleTree.h"
#include "toolkit/access/AtspiNames.h"
#include "toolkit/access/BusConnection.h"

namespace pellamo::toolkit::access {

// What the bridge knows of the application beyond the tree.
struct ServedApplication {
    // Our name on the accessibility bus, for references to our objects.
    std::string uniqueName;
    // The registry's desktop, the application's parent once embedded.
    BusRef desktop{"org.a11y.atspi.Registry", RootPath};
    // The registry numbers the applications it knows (it sets Id).
    std::int32_t id = 0;
};

struct Answer {
    // A method return, or an error for anything not served: never silence.
    // Null from an interface that has no such method, so another may answer.
    MessagePtr reply;
    // The object whose action was asked for: done after the reply is sent,
    // so a client never waits on what the action sets off.
    std::optional<NodeId> actOn;
};

struct Asked {
    DBusMessage& call;
    NodeId node;
    // The object as it is now; the application's own with its role and name.
    const NodeView& view;
    const AccessibleTree& tree;
    const ServedApplication& application;
};

// An empty method return for `call`, with `it` ready to append its arguments.
MessagePtr NewReply(DBusMessage& call, DBusMessageIter& it);
MessagePtr Error(DBusMessage& call, const char* name, const std::string& why);
MessagePtr WrongArguments(DBusMessage& call);
// The call's arguments, as dbus_message_get_args reads them; false when
// they are not of those types.
bool ReadArgs(DBusMessage& call, int firstType, ...);

// One of our objects, or AT-SPI's "no object", as a reference to send.
BusRef RefOf(NodeId node, const ServedApplication& application);
BusRef NullRef();

}  // namespace pellamo::toolkit::access
