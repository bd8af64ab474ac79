#include "toolkit/access/AtspiMessages.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstring>
#include <string_view>
#include <vector>

#include "toolkit/access/BusArguments.h"
#include "toolkit/access/ObjectReference.h"

namespace pellamo::toolkit::access {
namespace {

constexpr const char* AccessibleInterface = "org.a11y.atspi.Accessible";
constexpr const char* ApplicationInterface = "org.a11y.atspi.Application";
constexpr const char* ActionInterface = "org.a11y.atspi.Action";
constexpr const char* ComponentInterface = "org.a11y.atspi.Component";
constexpr const char* CacheInterface = "org.a11y.atspi.Cache";
constexpr const char* ToolkitName = "Pellamo";
constexpr const char* ToolkitVersion = "1.0.0";
// The AT-SPI version whose interfaces these are.
constexpr const char* AtspiVersion = "2.1";
// The tree's texts are the game's own, which mixes English and Japanese;
// no single language would be truer.
constexpr const char* Locale = "C.UTF-8";

// AtspiCoordType and ComponentLayer.
constexpr std::uint32_t ScreenCoordinates = 0, WindowCoordinates = 1;
constexpr std::uint32_t WidgetLayer = 3, WindowLayer = 7;

BusRef RefOf(NodeId node, const ServedApplication& application) { return NodeRef(application.uniqueName, node); }

BusRef NullRef() { return {"", NullPath}; }

bool HasAction(NodeId node, const NodeView& view) { return node != ApplicationNode && !view.action.empty(); }

std::vector<const char*> Interfaces(NodeId node, const NodeView& view) {
    std::vector<const char*> names{AccessibleInterface};
    if (node == ApplicationNode) {
        names.push_back(ApplicationInterface);
    } else {
        names.push_back(ComponentInterface);
    }
    if (HasAction(node, view)) names.push_back(ActionInterface);
    return names;
}

bool Implements(NodeId node, const NodeView& view, std::string_view interface) {
    const auto names = Interfaces(node, view);
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return interface == name; });
}

// The properties each interface has, in the order GetAll gives them.
std::vector<const char*> PropertyNames(std::string_view interface) {
    if (interface == AccessibleInterface)
        return {"Name", "Description", "Parent", "ChildCount", "Locale", "AccessibleId"};
    if (interface == ApplicationInterface) return {"ToolkitName", "Version", "AtspiVersion", "Id"};
    if (interface == ActionInterface) return {"NActions"};
    return {};
}

// Appends the property as a variant; false when the object has no such property.
bool AppendProperty(DBusMessageIter& it, NodeId node, const NodeView& view, std::string_view interface,
                    std::string_view property, const AccessibleTree& tree, const ServedApplication& application) {
    if (!Implements(node, view, interface)) return false;
    auto text = [&](const std::string& value) {
        Container(it, DBUS_TYPE_VARIANT, "s", [&](DBusMessageIter& v) { AppendString(v, value); });
        return true;
    };
    auto number = [&](std::int32_t value) {
        Container(it, DBUS_TYPE_VARIANT, "i", [&](DBusMessageIter& v) { AppendInt(v, value); });
        return true;
    };
    if (interface == AccessibleInterface) {
        if (property == "Name") return text(view.name);
        if (property == "Description") return text(view.description);
        if (property == "Locale") return text(Locale);
        if (property == "AccessibleId") return text(node == ApplicationNode ? "" : std::to_string(node));
        if (property == "ChildCount") return number(static_cast<std::int32_t>(tree.Children(node).size()));
        if (property == "Parent") {
            const BusRef parent = node == ApplicationNode ? application.desktop : RefOf(tree.Parent(node), application);
            Container(it, DBUS_TYPE_VARIANT, "(so)", [&](DBusMessageIter& v) { AppendRef(v, parent); });
            return true;
        }
    } else if (interface == ApplicationInterface) {
        if (property == "ToolkitName") return text(ToolkitName);
        if (property == "Version") return text(ToolkitVersion);
        if (property == "AtspiVersion") return text(AtspiVersion);
        if (property == "Id") return number(application.id);
    } else if (interface == ActionInterface) {
        if (property == "NActions") return number(1);
    }
    return false;
}

// The object's extents in the coordinates asked for: the screen's, or its
// top-level window's.
Extents ExtentsIn(NodeId node, const NodeView& view, std::uint32_t coordinates, const AccessibleTree& tree) {
    Extents extents = view.extents;
    if (coordinates != WindowCoordinates) return extents;
    NodeId window = node;
    while (tree.Parent(window) != ApplicationNode) window = tree.Parent(window);
    if (const auto top = tree.View(window)) {
        extents.x -= top->extents.x;
        extents.y -= top->extents.y;
    }
    return extents;
}

bool Contains(const Extents& extents, int x, int y) {
    return x >= extents.x && y >= extents.y && x < extents.x + extents.width && y < extents.y + extents.height;
}

// The deepest object under the point among the node's descendants.
std::optional<NodeId> ObjectAt(NodeId node, int x, int y, std::uint32_t coordinates, const AccessibleTree& tree) {
    for (NodeId child : tree.Children(node)) {
        const auto view = tree.View(child);
        if (!view || !view->states.Has(State::Showing)) continue;
        if (!Contains(ExtentsIn(child, *view, coordinates, tree), x, y)) continue;
        if (auto deeper = ObjectAt(child, x, y, coordinates, tree)) return deeper;
        return child;
    }
    return std::nullopt;
}

MessagePtr Error(DBusMessage& call, const char* name, const std::string& why) {
    return MessagePtr(dbus_message_new_error(&call, name, why.c_str()));
}

bool ReadArgs(DBusMessage& call, int firstType, ...) {
    va_list args;
    va_start(args, firstType);
    const bool ok = dbus_message_get_args_valist(&call, nullptr, firstType, args) != 0;
    va_end(args);
    return ok;
}

MessagePtr AnswerProperties(DBusMessage& call, std::string_view member, NodeId node, const NodeView& view,
                            const AccessibleTree& tree, ServedApplication& application) {
    const char* interface = "";
    const char* property = "";
    MessagePtr reply(dbus_message_new_method_return(&call));
    DBusMessageIter it;
    dbus_message_iter_init_append(reply.get(), &it);
    if (member == "Get" &&
        ReadArgs(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID)) {
        if (!AppendProperty(it, node, view, interface, property, tree, application)) {
            // The reply so far holds half a variant; start again.
            return Error(call, DBUS_ERROR_UNKNOWN_PROPERTY, std::string("no property ") + interface + "." + property);
        }
        return reply;
    }
    if (member == "GetAll" && ReadArgs(call, DBUS_TYPE_STRING, &interface, DBUS_TYPE_INVALID)) {
        if (!Implements(node, view, interface)) {
            return Error(call, DBUS_ERROR_UNKNOWN_INTERFACE, std::string("no interface ") + interface);
        }
        Container(it, DBUS_TYPE_ARRAY, "{sv}", [&](DBusMessageIter& dictionary) {
            for (const char* name : PropertyNames(interface)) {
                Container(dictionary, DBUS_TYPE_DICT_ENTRY, nullptr, [&](DBusMessageIter& entry) {
                    AppendString(entry, name);
                    AppendProperty(entry, node, view, interface, name, tree, application);
                });
            }
        });
        return reply;
    }
    if (member == "Set") {
        DBusMessageIter args, value;
        if (dbus_message_iter_init(&call, &args) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING) {
            dbus_message_iter_get_basic(&args, &interface);
            dbus_message_iter_next(&args);
            if (dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING) {
                dbus_message_iter_get_basic(&args, &property);
                dbus_message_iter_next(&args);
            }
            // The registry numbers the application: the one property a client may set.
            if (node == ApplicationNode && std::strcmp(interface, ApplicationInterface) == 0 &&
                std::strcmp(property, "Id") == 0 && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_VARIANT) {
                dbus_message_iter_recurse(&args, &value);
                if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_INT32) {
                    dbus_message_iter_get_basic(&value, &application.id);
                    return reply;
                }
                return Error(call, DBUS_ERROR_INVALID_ARGS, "Id is an int32");
            }
        }
        return Error(call, DBUS_ERROR_PROPERTY_READ_ONLY, std::string("cannot set ") + interface + "." + property);
    }
    return Error(call, DBUS_ERROR_INVALID_ARGS, "wrong arguments");
}

// Answers the methods of `interface` on the object; nullptr when it has no such method.
MessagePtr AnswerMethod(DBusMessage& call, std::string_view interface, std::string_view member, NodeId node,
                        const NodeView& view, const AccessibleTree& tree, const ServedApplication& application,
                        std::optional<NodeId>& actOn) {
    MessagePtr reply(dbus_message_new_method_return(&call));
    DBusMessageIter it;
    dbus_message_iter_init_append(reply.get(), &it);
    std::int32_t index = 0;
    std::uint32_t coordinates = ScreenCoordinates;
    const auto wrongArguments = [&] { return Error(call, DBUS_ERROR_INVALID_ARGS, "wrong arguments"); };
    if (interface == AccessibleInterface) {
        if (member == "GetRole") {
            AppendUint(it, static_cast<std::uint32_t>(view.role));
        } else if (member == "GetRoleName" || member == "GetLocalizedRoleName") {
            AppendString(it, RoleName(view.role));
        } else if (member == "GetState") {
            Container(it, DBUS_TYPE_ARRAY, "u", [&](DBusMessageIter& words) {
                AppendUint(words, view.states.Low());
                AppendUint(words, view.states.High());
            });
        } else if (member == "GetChildren") {
            Container(it, DBUS_TYPE_ARRAY, "(so)", [&](DBusMessageIter& refs) {
                for (NodeId child : tree.Children(node)) AppendRef(refs, RefOf(child, application));
            });
        } else if (member == "GetChildAtIndex") {
            if (!ReadArgs(call, DBUS_TYPE_INT32, &index, DBUS_TYPE_INVALID)) return wrongArguments();
            const auto children = tree.Children(node);
            AppendRef(it, index >= 0 && static_cast<std::size_t>(index) < children.size()
                              ? RefOf(children[static_cast<std::size_t>(index)], application)
                              : NullRef());
        } else if (member == "GetIndexInParent") {
            std::int32_t position = -1;
            if (node != ApplicationNode) {
                const auto siblings = tree.Children(tree.Parent(node));
                const auto found = std::find(siblings.begin(), siblings.end(), node);
                if (found != siblings.end()) position = static_cast<std::int32_t>(found - siblings.begin());
            }
            AppendInt(it, position);
        } else if (member == "GetApplication") {
            AppendRef(it, RefOf(ApplicationNode, application));
        } else if (member == "GetRelationSet") {
            Container(it, DBUS_TYPE_ARRAY, "(ua(so))", [](DBusMessageIter&) {});
        } else if (member == "GetAttributes") {
            Container(it, DBUS_TYPE_ARRAY, "{ss}", [](DBusMessageIter&) {});
        } else if (member == "GetInterfaces") {
            Container(it, DBUS_TYPE_ARRAY, "s", [&](DBusMessageIter& names) {
                for (const char* name : Interfaces(node, view)) AppendString(names, name);
            });
        } else {
            return nullptr;
        }
        return reply;
    }
    if (interface == ApplicationInterface) {
        if (member == "GetLocale") {
            AppendString(it, Locale);
        } else if (member == "GetApplicationBusAddress") {
            // Empty: clients stay on the accessibility bus rather than open a
            // peer-to-peer connection to the game.
            AppendString(it, "");
        } else {
            return nullptr;
        }
        return reply;
    }
    if (interface == ActionInterface) {
        const bool indexed = member == "GetName" || member == "GetLocalizedName" || member == "GetDescription" ||
                             member == "GetKeyBinding" || member == "DoAction";
        if (indexed && (!ReadArgs(call, DBUS_TYPE_INT32, &index, DBUS_TYPE_INVALID) || index != 0)) {
            return wrongArguments();
        }
        if (member == "GetName" || member == "GetLocalizedName") {
            AppendString(it, view.action);
        } else if (member == "GetDescription" || member == "GetKeyBinding") {
            AppendString(it, "");
        } else if (member == "GetActions") {
            Container(it, DBUS_TYPE_ARRAY, "(sss)", [&](DBusMessageIter& actions) {
                Container(actions, DBUS_TYPE_STRUCT, nullptr, [&](DBusMessageIter& action) {
                    AppendString(action, view.action);
                    AppendString(action, "");
                    AppendString(action, "");
                });
            });
        } else if (member == "DoAction") {
            // The answer has to go before the action is done, so it says
            // whether the control takes clicks now.
            AppendBool(it, view.states.Has(State::Sensitive));
            actOn = node;
        } else {
            return nullptr;
        }
        return reply;
    }
    if (interface == ComponentInterface) {
        std::int32_t x = 0, y = 0;
        const bool atPoint = member == "Contains" || member == "GetAccessibleAtPoint";
        if (atPoint && !ReadArgs(call, DBUS_TYPE_INT32, &x, DBUS_TYPE_INT32, &y, DBUS_TYPE_UINT32, &coordinates,
                                 DBUS_TYPE_INVALID)) {
            return wrongArguments();
        }
        const bool byCoordinates = member == "GetExtents" || member == "GetPosition";
        if (byCoordinates && !ReadArgs(call, DBUS_TYPE_UINT32, &coordinates, DBUS_TYPE_INVALID))
            return wrongArguments();
        const Extents extents = ExtentsIn(node, view, coordinates, tree);
        if (member == "GetExtents") {
            Container(it, DBUS_TYPE_STRUCT, nullptr, [&](DBusMessageIter& box) {
                for (int value : {extents.x, extents.y, extents.width, extents.height}) AppendInt(box, value);
            });
        } else if (member == "GetPosition") {
            AppendInt(it, extents.x);
            AppendInt(it, extents.y);
        } else if (member == "GetSize") {
            AppendInt(it, extents.width);
            AppendInt(it, extents.height);
        } else if (member == "Contains") {
            AppendBool(it, Contains(extents, x, y));
        } else if (member == "GetAccessibleAtPoint") {
            const auto found = ObjectAt(node, x, y, coordinates, tree);
            AppendRef(it, found ? RefOf(*found, application) : NullRef());
        } else if (member == "GetLayer") {
            AppendUint(it, tree.Parent(node) == ApplicationNode ? WindowLayer : WidgetLayer);
        } else if (member == "GetMDIZOrder") {
            const dbus_int16_t order = 0;
            dbus_message_iter_append_basic(&it, DBUS_TYPE_INT16, &order);
        } else if (member == "GrabFocus") {
            // Focus follows the player's keyboard and mouse, not a client.
            AppendBool(it, false);
        } else if (member == "GetAlpha") {
            const double opaque = 1.0;
            dbus_message_iter_append_basic(&it, DBUS_TYPE_DOUBLE, &opaque);
        } else {
            return nullptr;
        }
        return reply;
    }
    return nullptr;
}

}  // namespace

Answer AnswerCall(DBusMessage& call, const AccessibleTree& tree, ServedApplication& application) {
    const char* rawInterface = dbus_message_get_interface(&call);
    const std::string_view interface = rawInterface != nullptr ? rawInterface : "";
    const std::string_view member = dbus_message_get_member(&call) != nullptr ? dbus_message_get_member(&call) : "";
    const std::string_view path = dbus_message_get_path(&call) != nullptr ? dbus_message_get_path(&call) : "";
    const std::string unknownMethod =
        "no method " + std::string(interface) + "." + std::string(member) + " on " + std::string(path);

    if (path == CachePath) {
        if (interface == CacheInterface && member == "GetItems") {
            // Clients ask every object themselves; an empty cache is allowed.
            MessagePtr reply(dbus_message_new_method_return(&call));
            DBusMessageIter it;
            dbus_message_iter_init_append(reply.get(), &it);
            Container(it, DBUS_TYPE_ARRAY, "((so)(so)(so)iiassusau)", [](DBusMessageIter&) {});
            return {std::move(reply), std::nullopt};
        }
        return {Error(call, DBUS_ERROR_UNKNOWN_METHOD, unknownMethod), std::nullopt};
    }
    const auto node = NodeOfPath(path);
    std::optional<NodeView> view = node ? tree.View(*node) : std::nullopt;
    if (!view) return {Error(call, DBUS_ERROR_UNKNOWN_OBJECT, "no object " + std::string(path)), std::nullopt};
    if (*node == ApplicationNode) {
        view->role = Role::Application;
        view->name = tree.ApplicationName();
    }
    if (interface == DBUS_INTERFACE_PROPERTIES) {
        return {AnswerProperties(call, member, *node, *view, tree, application), std::nullopt};
    }
    std::optional<NodeId> actOn;
    // A call without an interface may mean any the object has.
    for (const char* candidate : Interfaces(*node, *view)) {
        if (!interface.empty() && interface != candidate) continue;
        if (MessagePtr reply = AnswerMethod(call, candidate, member, *node, *view, tree, application, actOn)) {
            return {std::move(reply), actOn};
        }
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
    Container(it, DBUS_TYPE_ARRAY, "{sv}", [](DBusMessageIter&) {});
    return signal;
}

}  // namespace pellamo::toolkit::access
