/*
 * Answers property reads and method calls about one object of the tree, taking what it says from
 * the `Asked` it is given. AccessibleAnswers bundles the interface's name, its property names and
 * the two functions that answer. Both functions signal an unknown name by their result, false or
 * an empty Answer, and leave the response to their caller. References to other objects go through
 * RefOf, so they carry the application's own bus name.
 */
#include "toolkit/access/answers/AccessibleAnswers.h"

#include <algorithm>

#include "toolkit/access/ObjectReference.h"
#include "toolkit/access/answers/ApplicationAnswers.h"
#include "toolkit/access/answers/ObjectInterfaces.h"

namespace pellamo::toolkit::access {
namespace {

// Each name handled here also stands in the list in AccessibleAnswers; a new property needs both.
bool AppendProperty(DBusMessageIter& it, const Asked& asked, std::string_view property) {
    if (property == "Name") return AppendTextProperty(it, asked.view.name);
    if (property == "Description") return AppendTextProperty(it, asked.view.description);
    if (property == "Locale") return AppendTextProperty(it, Locale);
    if (property == "AccessibleId") {
        return AppendTextProperty(it, asked.node == ApplicationNode ? "" : std::to_string(asked.node));
    }
    if (property == "ChildCount") {
        return AppendIntProperty(it, static_cast<std::int32_t>(asked.tree.Children(asked.node).size()));
    }
    if (property == "Parent") {
        // The application has no parent in the tree, so it names the desktop object kept in
        // `asked.application` instead.
        const BusRef parent = asked.node == ApplicationNode ? asked.application.desktop
                                                            : RefOf(asked.tree.Parent(asked.node), asked.application);
        // The variant's signature has to match what AppendRef writes, a struct of string and
        // object path.
        Container(it, DBUS_TYPE_VARIANT, "(so)", [&](DBusMessageIter& variant) { AppendRef(variant, parent); });
        return true;
    }
    return false;
}

// Found by searching the parent's child list, so the third child gets 2. The application, and an
// object its parent does not list, get -1.
std::int32_t IndexInParent(const Asked& asked) {
    if (asked.node == ApplicationNode) return -1;
    const auto siblings = asked.tree.Children(asked.tree.Parent(asked.node));
    const auto found = std::find(siblings.begin(), siblings.end(), asked.node);
    return found != siblings.end() ? static_cast<std::int32_t>(found - siblings.begin()) : -1;
}

Answer AnswerMethod(const Asked& asked, std::string_view member) {
    DBusMessageIter it;
    // The reply is begun before the method is known; the paths that return something else simply
    // let it go.
    MessagePtr reply = NewReply(asked.call, it);
    if (member == "GetRole") {
        // The enum's value goes out unchanged, so renumbering Role would change what clients are
        // told.
        AppendUint(it, static_cast<std::uint32_t>(asked.view.role));
    } else if (member == "GetRoleName" || member == "GetLocalizedRoleName") {
        AppendString(it, RoleName(asked.view.role));
    } else if (member == "GetState") {
        // The states travel as exactly two 32-bit words, the low one first.
        Container(it, DBUS_TYPE_ARRAY, "u", [&](DBusMessageIter& words) {
            AppendUint(words, asked.view.states.Low());
            AppendUint(words, asked.view.states.High());
        });
    } else if (member == "GetChildren") {
        Container(it, DBUS_TYPE_ARRAY, "(so)", [&](DBusMessageIter& refs) {
            for (NodeId child : asked.tree.Children(asked.node)) AppendRef(refs, RefOf(child, asked.application));
        });
    } else if (member == "GetChildAtIndex") {
        std::int32_t index = 0;
        if (!ReadArgs(asked.call, DBUS_TYPE_INT32, &index, DBUS_TYPE_INVALID)) return {WrongArguments(asked.call), {}};
        const auto children = asked.tree.Children(asked.node);
        // With 3 children, index 2 gives the last one, while 3 and -1 give the null reference
        // rather than an error. The sign is tested before the cast, which would turn -1 into a
        // huge number.
        AppendRef(it, index >= 0 && static_cast<std::size_t>(index) < children.size()
                          ? RefOf(children[static_cast<std::size_t>(index)], asked.application)
                          : NullRef());
    } else if (member == "GetIndexInParent") {
        AppendInt(it, IndexInParent(asked));
    } else if (member == "GetApplication") {
        AppendRef(it, RefOf(ApplicationNode, asked.application));
    } else if (member == "GetRelationSet") {
        // Even an empty array has to state its element type, or the reply's signature would be
        // wrong.
        Container(it, DBUS_TYPE_ARRAY, "(ua(so))", [](DBusMessageIter&) {});
    } else if (member == "GetAttributes") {
        Container(it, DBUS_TYPE_ARRAY, "{ss}", [](DBusMessageIter&) {});
    } else if (member == "GetInterfaces") {
        Container(it, DBUS_TYPE_ARRAY, "s", [&](DBusMessageIter& names) {
            for (const InterfaceAnswers* interface : InterfacesOf(asked.node, asked.view)) {
                AppendString(names, interface->name);
            }
        });
    } else {
        return {};
    }
    return {std::move(reply), {}};
}

}  // namespace

const InterfaceAnswers& AccessibleAnswers() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const InterfaceAnswers answers{
        AccessibleInterface,
        {"Name", "Description", "Parent", "ChildCount", "Locale", "AccessibleId"},
        AppendProperty,
        AnswerMethod,
    };
    return answers;
}

}  // namespace pellamo::toolkit::access
