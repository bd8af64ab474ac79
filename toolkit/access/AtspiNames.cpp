/*
 * Translates between the tree's terms and AT-SPI's: node ids to object paths and back, roles and
 * states to names, and two child lists to the changes between them. NodePath and NodeOfPath must
 * stay inverses, since a path sent out in a message comes back as the target of a client's call.
 */
#include "toolkit/access/AtspiNames.h"

#include <algorithm>
#include <charconv>

namespace pellamo::toolkit::access {

std::string NodePath(NodeId node) {
    if (node == ApplicationNode) return RootPath;
    return std::string(AccessiblePathPrefix) + "/" + std::to_string(node);
}

std::optional<NodeId> NodeOfPath(std::string_view path) {
    if (path == RootPath) return ApplicationNode;
    const std::string prefix = std::string(AccessiblePathPrefix) + "/";
    if (!path.starts_with(prefix)) return std::nullopt;
    const std::string_view digits = path.substr(prefix.size());
    NodeId node = 0;
    // from_chars stops at the first non-digit, so "7x" leaves end short, and 4294967296 overflows
    // the 32-bit id and sets error; both are refused below.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), node);
    // "/0" would be a second name for the root, "/07" a second name for 7.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() || node == ApplicationNode ||
        digits.front() == '0') {
        return std::nullopt;
    }
    return node;
}

const char* RoleName(Role role) {
    switch (role) {
        case Role::Alert:
            return "alert";
        case Role::Frame:
            return "frame";
        case Role::Label:
            return "label";
        case Role::PushButton:
            return "push button";
        case Role::Application:
            return "application";
    }
    // Reached only by a value outside the enum; without a default case, compilers can warn of a
    // forgotten role.
    return "unknown";
}

const char* StateName(State state) {
    switch (state) {
        case State::Active:
            return "active";
        case State::Enabled:
            return "enabled";
        case State::Focusable:
            return "focusable";
        case State::Focused:
            return "focused";
        case State::Modal:
            return "modal";
        case State::Sensitive:
            return "sensitive";
        case State::Showing:
            return "showing";
        case State::Visible:
            return "visible";
    }
    return "invalid";
}

// Changes apply in order: {5, 6, 7} to {6, 8} removes 7 at 2, removes 5 at 0, then adds 8 at 1.
// Children that merely swap places yield no change.
std::vector<ChildChange> ChildChanges(const std::vector<NodeId>& before, const std::vector<NodeId>& after) {
    std::vector<ChildChange> changes;
    // Going backwards keeps the lower indices valid after each removal; the signed index lets the
    // loop end at -1.
    for (int index = static_cast<int>(before.size()) - 1; index >= 0; --index) {
        const NodeId child = before[static_cast<std::size_t>(index)];
        if (std::find(after.begin(), after.end(), child) == after.end()) changes.push_back({false, index, child});
    }
    for (std::size_t index = 0; index < after.size(); ++index) {
        if (std::find(before.begin(), before.end(), after[index]) == before.end()) {
            changes.push_back({true, static_cast<int>(index), after[index]});
        }
    }
    return changes;
}

}  // namespace pellamo::toolkit::access
