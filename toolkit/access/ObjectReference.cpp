/*
 * Writes and reads an object reference as a D-Bus struct holding a string and then an object path;
 * each function undoes the other.
 */
#include "toolkit/access/ObjectReference.h"

#include "toolkit/access/BusArguments.h"

namespace pellamo::toolkit::access {

void AppendRef(DBusMessageIter& it, const BusRef& ref) {
    // libdbus wants a null signature for a struct, whose type follows from the fields appended.
    Container(it, DBUS_TYPE_STRUCT, nullptr, [&](DBusMessageIter& fields) {
        AppendString(fields, ref.bus);
        const char* path = ref.path.c_str();
        dbus_message_iter_append_basic(&fields, DBUS_TYPE_OBJECT_PATH, &path);
    });
}

bool ReadRef(DBusMessageIter& it, BusRef& ref) {
    if (dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_STRUCT) return false;
    DBusMessageIter fields;
    dbus_message_iter_recurse(&it, &fields);
    const char* bus = nullptr;
    const char* path = nullptr;
    if (dbus_message_iter_get_arg_type(&fields) != DBUS_TYPE_STRING) return false;
    dbus_message_iter_get_basic(&fields, &bus);
    if (!dbus_message_iter_next(&fields) || dbus_message_iter_get_arg_type(&fields) != DBUS_TYPE_OBJECT_PATH) {
        return false;
    }
    dbus_message_iter_get_basic(&fields, &path);
    // Both pointers lead into the message, so the texts are copied here. `ref` changes only once
    // both fields had the right type.
    ref = {bus, path};
    return true;
}

}  // namespace pellamo::toolkit::access
