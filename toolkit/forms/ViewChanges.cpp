/*
 * Compares the view last told of an object with its view now and raises events for the
 * differences. Each function updates the told copy before raising the matching event, so a second
 * call with the same view raises nothing new. The told copy is therefore the only memory between
 * calls, and a difference left in it is found again next time.
 */
#include "toolkit/forms/ViewChanges.h"

namespace pellamo::toolkit {
namespace {

using access::State;

// Every state but Focused, in the order their changes are told: a control
// that is hidden is told invisible, then no longer showing.
constexpr State OrderedStates[] = {State::Active, State::Enabled, State::Sensitive, State::Focusable,
                                   State::Modal,  State::Visible, State::Showing};

}  // namespace

bool IsWindow(const access::NodeView& view) {
    return view.role == access::Role::Frame || view.role == access::Role::Alert;
}

void TellStateChanges(access::NodeId node, ToldNode& told, const access::NodeView& now,
                      access::AccessibleEvents& events) {
    // These three are brought up to date without an event.
    told.view.role = now.role;
    told.view.action = now.action;
    told.view.extents = now.extents;
    for (State state : OrderedStates) {
        const bool on = now.states.Has(state);
        if (told.view.states.Has(state) == on) continue;
        if (on) {
            told.view.states.Add(state);
        } else {
            told.view.states.Remove(state);
        }
        events.StateChanged(node, state, on);
        // The window event follows the Active state's own event, and only when that state has
        // flipped.
        if (state == State::Active && IsWindow(now)) {
            if (on) {
                events.WindowActivated(node);
            } else {
                events.WindowDeactivated(node);
            }
        }
    }
}

void TellFocusChange(access::NodeId node, ToldNode& told, const access::NodeView& now, bool on,
                     access::AccessibleEvents& events) {
    // Goes on only if the view now agrees with `on` and the told copy does not. In a pass for
    // losses (`on` false), an object that has just gained the focus is skipped here and left for
    // the pass with `on` true.
    if (now.states.Has(State::Focused) != on || told.view.states.Has(State::Focused) == on) return;
    if (on) {
        told.view.states.Add(State::Focused);
    } else {
        told.view.states.Remove(State::Focused);
    }
    events.StateChanged(node, State::Focused, on);
}

void TellPropertyChanges(access::NodeId node, ToldNode& told, const access::NodeView& now,
                         access::AccessibleEvents& events) {
    const bool nameChanged = now.name != told.view.name;
    // If an active window's description goes from A to B under the same name, the change is held
    // and the told copy keeps A, so later calls still see a difference. B is told once the name
    // changes too or the window is no longer active; if the description returns to A first,
    // nothing is told.
    const bool held = IsWindow(now) && now.states.Has(State::Active) && !nameChanged;
    if (now.description != told.view.description && !held) {
        told.view.description = now.description;
        events.DescriptionChanged(node);
    }
    if (nameChanged) {
        told.view.name = now.name;
        events.NameChanged(node);
    }
}

void TellChildrenChanges(access::NodeId node, ToldNode& told, const std::vector<access::NodeId>& now,
                         access::AccessibleEvents& events) {
    // Order counts: {1, 2} against {2, 1} is a change, and one event covers however many children
    // differ.
    if (now == told.children) return;
    told.children = now;
    events.ChildrenChanged(node);
}

}  // namespace pellamo::toolkit
