// An object reference as AT-SPI sends it, "(so)": the connection's name and
// the object's path. Written and read here only, so the answers, the events
// and the registry's Embed all agree on its shape.
#pragma once

#include <dbus/dbus.h>

#include <string>

#include "toolkit/access/AtspiNames.h"

namespace pellamo::toolkit::access {

// One of the tree's objects, served on the connection named `bus`.
inline BusRef NodeRef(const std::string& bus, NodeId node) { return {bus, NodePath(node)}; }

void AppendRef(DBusMessageIter& it, const BusRef& ref);
// Reads the reference `it` points at; false when something else is there.
bool ReadRef(DBusMessageIter& it, BusRef& ref);

}  // namespace pellamo::toolkit::access
