/*
 * Turns an incoming method call into a reply message, and a change in the tree into a signal
 * message; sending them is left to the caller. A call is routed by object path first, then by
 * interface, then by member, and one that finds no taker gets a D-Bus error as its reply. An
 * answer may also name a node to act on, which the caller does later.
 */
#include "toolkit/access/AtspiMessages.h"

#include <string_view>

#include "toolkit/access/BusArguments.h"
#include "toolkit/access/ObjectReference.h"
#include "toolkit/access/answers/CacheAnswers.h"
#include "toolkit/access/answers/ObjectInterfaces.h"
#include "toolkit/access/answers/PropertiesAnswers.h"

namespace pellamo::toolkit::access {
namespace {

// libdbus returns null for a header field the message lacks, and a string_view must not be built
// from null.
std::string_view OrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

Answer AnswerCall(DBusMessage& call, const AccessibleTree& tree, ServedApplication& application) {
    const std::string_view interface = OrEmpty(dbus_message_get_interface(&call));
    const std::string_view member = OrEmpty(dbus_message_get_member(&call));
    const std::string_view path = OrEmpty(dbus_message_get_path(&call));
    const std::string unknownMethod =
        "no method " + std::string(interface) + "." + std::string(member) + " on " + std::string(path);

    if (path == CachePath) {
        // A null reply from AnswerCache ends in the same unknown-method error as a foreign
        // interface.
        MessagePtr reply = interface == CacheInterface ? AnswerCache(call, member) : nullptr;
        if (!reply) reply = Error(call, DBUS_ERROR_UNKNOWN_METHOD, unknownMethod);
        return {std::move(reply), std::nullopt};
    }
    const auto node = NodeOfPath(path);
    std::optional<NodeView> view = node ? tree.View(*node) : std::nullopt;
    if (!view) return {Error(call, DBUS_ERROR_UNKNOWN_OBJECT, "no object " + std::string(path)), std::nullopt};
    // The root's role and name replace whatever View gave, but View must still return a value for
    // node 0, or the root counts as unknown.
    if (*node == ApplicationNode) {
        view->role = Role::Application;
        view->name = tree.ApplicationName();
    }
    const Asked asked{call, *node, *view, tree, application};
    if (interface == DBUS_INTERFACE_PROPERTIES) return {AnswerProperties(asked, member, application), std::nullopt};
    // A call without an interface may mean any the object has.
    for (const InterfaceAnswers* candidate : InterfacesOf(*node, *view)) {
        if (!interface.empty() && interface != candidate->name) continue;
        // An empty reply moves the search on; without a named interface, the first candidate that
        // knows the member wins.
        if (Answer answer = candidate->answerMethod(asked, member); answer.reply) return answer;
    }
    return {Error(call, DBUS_ERROR_UNKNOWN_METHOD, unknownMethod), std::nullopt};
}

MessagePtr EventMessage(NodeId source, const char* interface, const char* member, const std::string& kind,
                        std::int32_t detail1, std::int32_t detail2, const EventValue& value) {
    const std::string path = NodePath(source);
    MessagePtr signal(dbus_message_new_signal(path.c_str(), interface, member));
    DBusMessageIter it;
    dbus_message_iter_init_append(signal.get(), &it);
    AppendString(it, kind);
    AppendInt(it, detail1);
    AppendInt(it, detail2);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        Container(it, DBUS_TYPE_VARIANT, "i", [&](DBusMessageIter& v) { AppendInt(v, *number); });
    } else if (const auto* text = std::get_if<std::string>(&value)) {
        Container(it, DBUS_TYPE_VARIANT, "s", [&](DBusMessageIter& v) { AppendString(v, *text); });
    } else {
        Container(it, DBUS_TYPE_VARIANT, "(so)", [&](DBusMessageIter& v) { AppendRef(v, std::get<BusRef>(value)); });
    }
    // The empty dictionary still has to be appended, as it is part of the signal's signature.
    Container(it, DBUS_TYPE_ARRAY, "{sv}", [](DBusMessageIter&) {});
    return signal;
}

}  // namespace pellamo::toolkit::access
