// What a screen reader is told when an object changes: the differences
// between the view it was last told of and the view now, as events, the way
// AccessKit's Unix adapter derives them (notify_state_changes,
// notify_property_changes, notify_children_changes). Each call tells what
// differs in its part and makes the told node that part of the view now.
#pragma once

#include <vector>

#include "toolkit/access/AccessibleTree.h"

namespace pellamo::toolkit {

// An object as a screen reader was last told of it.
struct ToldNode {
    access::NodeView view;
    std::vector<access::NodeId> children;
};

// A top-level window: a frame or an alert.
bool IsWindow(const access::NodeView& view);

// Each state that turned on or off, Focused left out (TellFocusChange):
// a window's Active state comes with its activation or deactivation.
void TellStateChanges(access::NodeId node, ToldNode& told, const access::NodeView& now,
                      access::AccessibleEvents& events);
// The Focused state, where it turned `on` (or off): a form tells every loss
// of the focus before the gain, as the focus moves.
void TellFocusChange(access::NodeId node, ToldNode& told, const access::NodeView& now, bool on,
                     access::AccessibleEvents& events);
// The description, then the name. A screen reader may speak a change of the
// active window's description (Orca 48 does) over what the window last
// announced; so a window's new description is told just before its next
// name, which is spoken over it at once, or once the window is not active.
// Until then it stays untold (a screen reader that asks reads it anyway).
void TellPropertyChanges(access::NodeId node, ToldNode& told, const access::NodeView& now,
                         access::AccessibleEvents& events);
// Any child come or gone, or moved.
void TellChildrenChanges(access::NodeId node, ToldNode& told, const std::vector<access::NodeId>& now,
                         access::AccessibleEvents& events);

}  // namespace pellamo::toolkit
