// What one AT-SPI interface answers on an object: its methods and its
// properties. One unit per interface fills one of these in, and the call's
// dispatch only picks which.
#pragma once

#include <dbus/dbus.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/access/BusArguments.h"
#include "toolkit/access/answers/Asked.h"

namespace pellamo::toolkit::access {

struct InterfaceAnswers {
    const char* name;
    // Its properties, in the order GetAll gives them.
    std::vector<const char*> properties;
    // Appends the property as a variant; false when the interface has none
    // of that name.
    bool (*appendProperty)(DBusMessageIter& it, const Asked& asked, std::string_view property);
    // The answer's reply is null when the interface has no such method.
    Answer (*answerMethod)(const Asked& asked, std::string_view member);
};

// A property's value as a variant; true, for appendProperty to return.
inline bool AppendTextProperty(DBusMessageIter& it, const std::string& value) {
    Container(it, DBUS_TYPE_VARIANT, "s", [&](DBusMessageIter& variant) { AppendString(variant, value); });
    return true;
}
inline bool AppendIntProperty(DBusMessageIter& it, std::int32_t value) {
    Container(it, DBUS_TYPE_VARIANT, "i", [&](DBusMessageIter& variant) { AppendInt(variant, value); });
    return true;
}

}  // namespace pellamo::toolkit::access
