/*
 * Serves reads of object properties and the single write over the bus. Reads find the named
 * interface through InterfaceNamed, so an object answers just for the interfaces it has, and let
 * that interface append the value itself as a variant. The write bypasses those tables and stores
 * into the application record it is passed. Failures come back as D-Bus errors.
 */
#include "toolkit/access/answers/PropertiesAnswers.h"

#include <cstring>

#include "toolkit/access/BusArguments.h"
#include "toolkit/access/answers/ApplicationAnswers.h"
#include "toolkit/access/answers/ObjectInterfaces.h"

namespace pellamo::toolkit::access {
namespace {

MessagePtr Get(const Asked& asked) {
    const char* interfaceName = "";
    const char* property = "";
    if (!ReadArgs(asked.call, DBUS_TYPE_STRING, &interfaceName, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID)) {
        return WrongArguments(asked.call);
    }
    DBusMessageIter it;
    MessagePtr reply = NewReply(asked.call, it);
    const InterfaceAnswers* interface = InterfaceNamed(asked.node, asked.view, interfaceName);
    // The null test has to come first, since the function is called through that pointer. An
    // interface the object lacks gets the same error as an unknown property.
    if (interface == nullptr || !interface->appendProperty(it, asked, property)) {
        // The reply so far may hold half a variant; an error replaces it.
        return Error(asked.call, DBUS_ERROR_UNKNOWN_PROPERTY,
                     std::string("no property ") + interfaceName + "." + property);
    }
    return reply;
}

MessagePtr GetAll(const Asked& asked) {
    const char* interfaceName = "";
    if (!ReadArgs(asked.call, DBUS_TYPE_STRING, &interfaceName, DBUS_TYPE_INVALID)) return WrongArguments(asked.call);
    const InterfaceAnswers* interface = InterfaceNamed(asked.node, asked.view, interfaceName);
    // Once the interface is known, an empty property list is no error: Component's gives an empty
    // dictionary.
    if (interface == nullptr) {
        return Error(asked.call, DBUS_ERROR_UNKNOWN_INTERFACE, std::string("no interface ") + interfaceName);
    }
    DBusMessageIter it;
    MessagePtr reply = NewReply(asked.call, it);
    Container(it, DBUS_TYPE_ARRAY, "{sv}", [&](DBusMessageIter& dictionary) {
        for (const char* name : interface->properties) {
            Container(dictionary, DBUS_TYPE_DICT_ENTRY, nullptr, [&](DBusMessageIter& entry) {
                AppendString(entry, name);
                // A false result would leave the entry with a key and no value, so each listed
                // name must be one that appendProperty knows.
                interface->appendProperty(entry, asked, name);
            });
        }
    });
    return reply;
}

// The registry numbers the application: the one property a client may set.
MessagePtr Set(const Asked& asked, ServedApplication& application) {
    const char* interface = "";
    const char* property = "";
    DBusMessageIter args, value;
    // dbus_message_get_args cannot read a variant, so the arguments are walked one at a time, each
    // type checked before its value is read.
    if (dbus_message_iter_init(&asked.call, &args) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING) {
        dbus_message_iter_get_basic(&args, &interface);
        dbus_message_iter_next(&args);
        if (dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING) {
            dbus_message_iter_get_basic(&args, &property);
            dbus_message_iter_next(&args);
        }
        if (asked.node == ApplicationNode && std::strcmp(interface, ApplicationInterface) == 0 &&
            std::strcmp(property, "Id") == 0 && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_VARIANT) {
            dbus_message_iter_recurse(&args, &value);
            if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_INT32) {
                // Copies the integer straight into the record's 32-bit field, which is why the
                // int32 check must come before it.
                dbus_message_iter_get_basic(&value, &application.id);
                // NewReply needs an iterator even though Set returns no arguments.
                DBusMessageIter none;
                return NewReply(asked.call, none);
            }
            return Error(asked.call, DBUS_ERROR_INVALID_ARGS, "Id is an int32");
        }
    }
    return Error(asked.call, DBUS_ERROR_PROPERTY_READ_ONLY, std::string("cannot set ") + interface + "." + property);
}

}  // namespace

MessagePtr AnswerProperties(const Asked& asked, std::string_view member, ServedApplication& application) {
    if (member == "Get") return Get(asked);
    if (member == "GetAll") return GetAll(asked);
    if (member == "Set") return Set(asked, application);
    return WrongArguments(asked.call);
}

}  // namespace pellamo::toolkit::access
