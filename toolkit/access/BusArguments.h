// Writing a message's arguments with libdbus: the few basic types AT-SPI's
// messages use, and containers filled by a function, so a message's shape
// reads as it nests.
#pragma once

#include <dbus/dbus.h>

#include <cstdint>
#include <string>

namespace pellamo::toolkit::access {

inline void AppendString(DBusMessageIter& it, const std::string& text) {
    const char* value = text.c_str();
    dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &value);
}
inline void AppendInt(DBusMessageIter& it, std::int32_t number) {
    dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &number);
}
inline void AppendUint(DBusMessageIter& it, std::uint32_t number) {
    dbus_message_iter_append_basic(&it, DBUS_TYPE_UINT32, &number);
}
inline void AppendBool(DBusMessageIter& it, bool flag) {
    const dbus_bool_t value = flag ? TRUE : FALSE;
    dbus_message_iter_append_basic(&it, DBUS_TYPE_BOOLEAN, &value);
}

template <typename Body>
void Container(DBusMessageIter& it, int type, const char* signature, Body body) {
    DBusMessageIter inner;
    dbus_message_iter_open_container(&it, type, signature, &inner);
    body(inner);
    dbus_message_iter_close_container(&it, &inner);
}

}  // namespace pellamo::toolkit::access
