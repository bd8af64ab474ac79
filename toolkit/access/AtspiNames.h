// How AT-SPI names the tree's objects, roles, states and events on the bus.
// Plain functions, so what a screen reader reads can be checked without one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/access/AccessibleTree.h"

namespace pellamo::toolkit::access {

inline constexpr const char* AccessiblePathPrefix = "/org/a11y/atspi/accessible";
inline constexpr const char* RootPath = "/org/a11y/atspi/accessible/root";
inline constexpr const char* CachePath = "/org/a11y/atspi/cache";
// What AT-SPI uses for "no object".
inline constexpr const char* NullPath = "/org/a11y/atspi/null";

// The application is the root; every other object is numbered.
std::string NodePath(NodeId node);
std::optional<NodeId> NodeOfPath(std::string_view path);

// As AT-SPI's GetRoleName answers (and Orca speaks).
const char* RoleName(Role role);
// As an object:state-changed event names the state.
const char* StateName(State state);

// An object on the bus: its connection's name and its path.
struct BusRef {
    std::string bus;
    std::string path;
    bool operator==(const BusRef&) const = default;
};

// One object:children-changed event: "add" or "remove", the index, the child.
struct ChildChange {
    bool added;
    int index;
    NodeId child;
    bool operator==(const ChildChange&) const = default;
};
// What happened between two child lists: removals (at their old index, last
// first, so each index holds when it is applied) and then additions (at their
// new index).
std::vector<ChildChange> ChildChanges(const std::vector<NodeId>& before, const std::vector<NodeId>& after);

}  // namespace pellamo::toolkit::access
