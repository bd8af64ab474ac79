/*
 * Works out where a window or control lies and which one is under a point, reading the tree as it
 * stands at the call. AnswerMethod first reads whatever arguments the member takes, then converts
 * the object's screen extents through ExtentsIn, and only then picks what to append. Hit testing
 * walks down the tree with the same conversion, so the point and the boxes are compared in one
 * coordinate system.
 */
#include "toolkit/access/answers/ComponentAnswers.h"

#include <optional>

#include "toolkit/access/ObjectReference.h"

namespace pellamo::toolkit::access {
namespace {

// AtspiCoordType and ComponentLayer.
constexpr std::uint32_t ScreenCoordinates = 0, WindowCoordinates = 1;
constexpr std::uint32_t WidgetLayer = 3, WindowLayer = 7;

// The object's extents in the coordinates asked for: the screen's, or its
// top-level window's.
Extents ExtentsIn(NodeId node, const NodeView& view, std::uint32_t coordinates, const AccessibleTree& tree) {
    Extents extents = view.extents;
    if (coordinates != WindowCoordinates) return extents;
    // Climbs to the ancestor directly under the application, so the node must lie below it;
    // InterfacesOf never gives Component to the application object. A control at 130,70 in a
    // window at 100,50 comes out at 30,20, and the window itself at 0,0.
    NodeId window = node;
    while (tree.Parent(window) != ApplicationNode) window = tree.Parent(window);
    if (const auto top = tree.View(window)) {
        extents.x -= top->extents.x;
        extents.y -= top->extents.y;
    }
    return extents;
}

// The right and bottom edges are outside: x 10 with width 5 covers 10 to 14, so adjoining boxes
// never share a point.
bool Contains(const Extents& extents, int x, int y) {
    return x >= extents.x && y >= extents.y && x < extents.x + extents.width && y < extents.y + extents.height;
}

// The deepest object under the point among the node's descendants.
std::optional<NodeId> ObjectAt(NodeId node, int x, int y, std::uint32_t coordinates, const AccessibleTree& tree) {
    for (NodeId child : tree.Children(node)) {
        const auto view = tree.View(child);
        if (!view || !view->states.Has(State::Showing)) continue;
        // A child that misses the point is dropped with its whole subtree; among overlapping
        // siblings the first in Children's order wins.
        if (!Contains(ExtentsIn(child, *view, coordinates, tree), x, y)) continue;
        if (auto deeper = ObjectAt(child, x, y, coordinates, tree)) return deeper;
        return child;
    }
    return std::nullopt;
}

bool AppendProperty(DBusMessageIter&, const Asked&, std::string_view) { return false; }

Answer AnswerMethod(const Asked& asked, std::string_view member) {
    std::int32_t x = 0, y = 0;
    std::uint32_t coordinates = ScreenCoordinates;
    const bool atPoint = member == "Contains" || member == "GetAccessibleAtPoint";
    if (atPoint && !ReadArgs(asked.call, DBUS_TYPE_INT32, &x, DBUS_TYPE_INT32, &y, DBUS_TYPE_UINT32, &coordinates,
                             DBUS_TYPE_INVALID)) {
        return {WrongArguments(asked.call), {}};
    }
    const bool byCoordinates = member == "GetExtents" || member == "GetPosition";
    if (byCoordinates && !ReadArgs(asked.call, DBUS_TYPE_UINT32, &coordinates, DBUS_TYPE_INVALID)) {
        return {WrongArguments(asked.call), {}};
    }
    const Extents extents = ExtentsIn(asked.node, asked.view, coordinates, asked.tree);
    DBusMessageIter it;
    MessagePtr reply = NewReply(asked.call, it);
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
        // The search covers descendants alone, so a point on the node's own bare area gives the
        // null reference.
        const auto found = ObjectAt(asked.node, x, y, coordinates, asked.tree);
        AppendRef(it, found ? RefOf(*found, asked.application) : NullRef());
    } else if (member == "GetLayer") {
        AppendUint(it, asked.tree.Parent(asked.node) == ApplicationNode ? WindowLayer : WidgetLayer);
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
        // Dropping the prepared reply leaves a null one, which tells the caller that this
        // interface has no such method.
        return {};
    }
    return {std::move(reply), {}};
}

}  // namespace

// No properties: a screen reader asks for the extents by method.
const InterfaceAnswers& ComponentAnswers() {
    // Static, because InterfacesOf hands out pointers to it that must stay valid after the call.
    static const InterfaceAnswers answers{ComponentInterface, {}, AppendProperty, AnswerMethod};
    return answers;
}

}  // namespace pellamo::toolkit::access
