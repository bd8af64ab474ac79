// The AT-SPI messages themselves: answers to a client's method calls on the
// tree's objects, and the event signals. Built from the tree as it is at that
// moment, with no bus involved, so every answer can be checked on its own.
#pragma once

#include <dbus/dbus.h>

#include <cstdint>
#include <string>
#include <variant>

#include "toolkit/access/AccessibleTree.h"
#include "toolkit/access/AtspiNames.h"
#include "toolkit/access/BusConnection.h"
#include "toolkit/access/answers/Asked.h"

namespace pellamo::toolkit::access {

// Answers one method call made to one of the tree's paths or the cache's, by
// handing it to the unit of the interface it names (answers/).
Answer AnswerCall(DBusMessage& call, const AccessibleTree& tree, ServedApplication& application);

// An event signal ("siiva{sv}": kind, detail1, detail2, value, no properties)
// from `source`. The value is an int (0 when there is none), a string (the new
// name or description) or an object (the child that came or went).
using EventValue = std::variant<std::int32_t, std::string, BusRef>;
MessagePtr EventMessage(NodeId source, const char* interface, const char* member, const std::string& kind,
                        std::int32_t detail1, std::int32_t detail2, const EventValue& value);

inline constexpr const char* ObjectEvents = "org.a11y.atspi.Event.Object";
inline constexpr const char* WindowEvents = "org.a11y.atspi.Event.Window";

}  // namespace pellamo::toolkit::access
