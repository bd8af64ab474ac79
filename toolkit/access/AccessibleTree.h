// The program's windows and controls as a screen reader sees them: a tree of
// objects, each with a role, a name, a description, states and at most one
// action ("click"). The toolkit describes itself through AccessibleTree; the
// bridge to the desktop's accessibility bus (AT-SPI) serves it and is told of
// every change through AccessibleEvents. Neither side knows the other's
// workings, so each is tested alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pellamo::toolkit::access {

// Stable for an object's lifetime; 0 is the application itself.
using NodeId = std::uint32_t;
inline constexpr NodeId ApplicationNode = 0;
// A new id, never 0, never handed out before in this process (the window's
// thread makes every window and control).
inline NodeId NewNodeId() {
    static NodeId last = ApplicationNode;
    return ++last;
}

// The few roles this program has, with AT-SPI's numbers (atspi-constants.h).
enum class Role : std::uint32_t {
    Alert = 2,
    Frame = 23,
    Label = 29,
    PushButton = 43,
    Application = 75,
};

// AT-SPI's state numbers (AtspiStateType); a set is a bit mask over them.
enum class State : std::uint32_t {
    Active = 1,
    Enabled = 8,
    Focusable = 11,
    Focused = 12,
    Modal = 16,
    Sensitive = 24,
    Showing = 25,
    Visible = 30,
};

class StateSet {
public:
    StateSet() = default;
    StateSet(std::initializer_list<State> states) {
        for (State state : states) Add(state);
    }
    void Add(State state) { bits_ |= Bit(state); }
    void Remove(State state) { bits_ &= ~Bit(state); }
    bool Has(State state) const { return (bits_ & Bit(state)) != 0; }
    // AT-SPI sends a set as two 32-bit words.
    std::uint32_t Low() const { return static_cast<std::uint32_t>(bits_); }
    std::uint32_t High() const { return static_cast<std::uint32_t>(bits_ >> 32); }
    bool operator==(const StateSet&) const = default;

private:
    static std::uint64_t Bit(State state) { return std::uint64_t{1} << static_cast<std::uint32_t>(state); }
    std::uint64_t bits_ = 0;
};

// On the screen, in pixels.
struct Extents {
    int x = 0, y = 0, width = 0, height = 0;
};

// One object as it is now.
struct NodeView {
    Role role = Role::Label;
    std::string name;
    std::string description;
    StateSet states;
    // The one action a screen reader may invoke ("click"); empty for none.
    std::string action;
    Extents extents;
};

// What the toolkit offers: read on the window's thread whenever a client asks.
class AccessibleTree {
public:
    virtual ~AccessibleTree() = default;
    // The application's name and toolkit, for AT-SPI's Application interface.
    virtual std::string ApplicationName() const = 0;
    // The object as it is now; nullopt for an id that is gone.
    virtual std::optional<NodeView> View(NodeId node) const = 0;
    virtual std::vector<NodeId> Children(NodeId node) const = 0;
    // ApplicationNode for the top-level windows and for the application itself.
    virtual NodeId Parent(NodeId node) const = 0;
    // Does what a click does; false when the object has no action or it does
    // nothing now (a pad while the tune plays).
    virtual bool DoAction(NodeId node) = 0;
};

// What the toolkit tells the bridge, as it happens, on the window's thread.
class AccessibleEvents {
public:
    virtual ~AccessibleEvents() = default;
    virtual void NameChanged(NodeId node) = 0;
    virtual void DescriptionChanged(NodeId node) = 0;
    virtual void StateChanged(NodeId node, State state, bool on) = 0;
    // A top-level window (frame or alert) was shown, or took or lost the
    // keyboard focus of the desktop.
    virtual void WindowShown(NodeId window) = 0;
    virtual void WindowActivated(NodeId window) = 0;
    virtual void WindowDeactivated(NodeId window) = 0;
    // The application's top-level windows changed (an alert came or went).
    virtual void ChildrenChanged(NodeId node) = 0;
};

}  // namespace pellamo::toolkit::access
