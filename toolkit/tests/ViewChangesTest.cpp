// The events derived from the difference between the view a screen reader
// was last told of and the view now: each change of a name, a description,
// a state or the children, alone, gives exactly its events, and an
// unchanged view none; the told view is then the view now.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/forms/ViewChanges.h"

namespace pellamo::toolkit::testing {
namespace {

using access::NodeId;
using access::NodeView;
using access::Role;
using access::State;

// Flattens the events into strings in one list, so a single comparison checks which events came,
// how often and in what order. The node id is dropped.
class Recorder final : public access::AccessibleEvents {
public:
    std::vector<std::string> seen;
    void NameChanged(NodeId) override { seen.push_back("name"); }
    void DescriptionChanged(NodeId) override { seen.push_back("description"); }
    void StateChanged(NodeId, State state, bool on) override {
        // The state appears as its number, so focus gained reads "state 12 on"; the expected lists
        // below depend on the enum's values.
        seen.push_back("state " + std::to_string(static_cast<int>(state)) + (on ? " on" : " off"));
    }
    // No expected list contains "shown", so an event of this kind fails whichever case caused it.
    void WindowShown(NodeId) override { seen.push_back("shown"); }
    void WindowActivated(NodeId) override { seen.push_back("activated"); }
    void WindowDeactivated(NodeId) override { seen.push_back("deactivated"); }
    void ChildrenChanged(NodeId) override { seen.push_back("children"); }
};

// Starts without State::Active; the cases that need an active window add it, since that state
// decides whether a changed description is told at once.
NodeView Window() {
    NodeView view;
    view.role = Role::Frame;
    view.name = "Pellamo";
    view.description = "Best level 3, speed 5";
    view.states = {State::Enabled, State::Sensitive, State::Showing, State::Visible};
    return view;
}

// Focusable but not focused, so adding State::Focused is a change of one state.
NodeView Button() {
    NodeView view;
    view.role = Role::PushButton;
    view.name = "START";
    view.action = "click";
    view.states = {State::Enabled, State::Sensitive, State::Showing, State::Visible, State::Focusable};
    return view;
}

// One row of the table: the view last told, an edit applied to a copy of it and of its children,
// and the events expected in exact order. An empty list means that the edit must stay silent.
struct Change {
    const char* what;
    NodeView told;
    std::function<void(NodeView&, std::vector<NodeId>&)> change;
    std::vector<std::string> events;
};

// Most rows alter one thing, so a surplus event shows up as plainly as a missing one. Rows that
// alter two things pin the order between their events.
std::vector<Change> Changes() {
    return {
        {"an unchanged window", Window(), [](NodeView&, std::vector<NodeId>&) {}, {}},
        {"an unchanged button", Button(), [](NodeView&, std::vector<NodeId>&) {}, {}},
        {"moved on the screen", Button(), [](NodeView& v, std::vector<NodeId>&) { v.extents.x += 10; }, {}},
        {"a button's name", Button(), [](NodeView& v, std::vector<NodeId>&) { v.name = "STOP"; }, {"name"}},
        {"a button's description",
         Button(),
         [](NodeView& v, std::vector<NodeId>&) { v.description = "OK"; },
         {"description"}},
        {"a button's description and name",
         Button(),
         [](NodeView& v, std::vector<NodeId>&) {
             // The name is assigned first but the description is expected first: the order comes
             // from the telling, not from the edit.
             v.name = "OK";
             v.description = "Cannot create the file";
         },
         {"description", "name"}},
        {"a button hidden",
         Button(),
         [](NodeView& v, std::vector<NodeId>&) {
             // Visible is 30 and Showing is 25, and the list expects them in that order; swapping
             // the two events would fail the row.
             v.states.Remove(State::Visible);
             v.states.Remove(State::Showing);
         },
         {"state 30 off", "state 25 off"}},
        {"a button shown again",
         [] {
             // The starting view is built already hidden, so that only the return of the two
             // states counts as the change.
             NodeView hidden = Button();
             hidden.states.Remove(State::Visible);
             hidden.states.Remove(State::Showing);
             return hidden;
         }(),
         [](NodeView& v, std::vector<NodeId>&) {
             v.states.Add(State::Visible);
             v.states.Add(State::Showing);
         },
         {"state 30 on", "state 25 on"}},
        {"a button focused",
         Button(),
         [](NodeView& v, std::vector<NodeId>&) { v.states.Add(State::Focused); },
         {"state 12 on"}},
        {"a window activated",
         Window(),
         [](NodeView& v, std::vector<NodeId>&) { v.states.Add(State::Active); },
         {"state 1 on", "activated"}},
        {"a window deactivated",
         [] {
             NodeView active = Window();
             active.states.Add(State::Active);
             return active;
         }(),
         [](NodeView& v, std::vector<NodeId>&) { v.states.Remove(State::Active); },
         {"state 1 off", "deactivated"}},
        {"an inactive window's description",
         Window(),
         [](NodeView& v, std::vector<NodeId>&) { v.description = "Best level 4, speed 5"; },
         {"description"}},
        {"an active window's description, held for its next name",
         [] {
             // The same edit as in the inactive row above, with State::Active as the sole
             // difference. The empty list shows that the state alone holds the description back.
             NodeView active = Window();
             active.states.Add(State::Active);
             return active;
         }(),
         [](NodeView& v, std::vector<NodeId>&) { v.description = "Best level 4, speed 5"; },
         {}},
        {"an active window's description with its name",
         [] {
             NodeView active = Window();
             active.states.Add(State::Active);
             return active;
         }(),
         [](NodeView& v, std::vector<NodeId>&) {
             // The new name releases the description, which is told just before it.
             v.description = "Best level 4, speed 5";
             v.name = "Level 4";
         },
         {"description", "name"}},
        {"a child added", Window(), [](NodeView&, std::vector<NodeId>& c) { c.push_back(9); }, {"children"}},
        {"a child gone", Window(), [](NodeView&, std::vector<NodeId>& c) { c.pop_back(); }, {"children"}},
        {"children reordered",
         Window(),
         [](NodeView&, std::vector<NodeId>& c) { std::swap(c[0], c[1]); },
         {"children"}},
    };
}

// In the order a form tells them: states, the focus lost then gained,
// children, then the description and the name.
std::vector<std::string> Tell(ToldNode& told, const NodeView& now, const std::vector<NodeId>& children) {
    // A fresh recorder for each call, so the result holds only this round's events. The told node
    // carries over between calls, and each Tell function is expected to bring its part of it up to
    // date.
    Recorder events;
    TellStateChanges(7, told, now, events);
    // Two passes over the one node, for focus lost and then focus gained. A single change of focus
    // must be reported by just one of them, which is why the focused button expects one event.
    TellFocusChange(7, told, now, false, events);
    TellFocusChange(7, told, now, true, events);
    TellChildrenChanges(7, told, children, events);
    TellPropertyChanges(7, told, now, events);
    return events.seen;
}

TEST(ViewChangesTest, EachChangeGivesExactlyItsEvents) {
    for (const Change& change : Changes()) {
        // Two children are the least that lets every edit work: adding gives 2, 3, 9, removing
        // leaves 2, and swapping gives 3, 2.
        ToldNode told{change.told, {2, 3}};
        NodeView now = change.told;
        std::vector<NodeId> children = told.children;
        change.change(now, children);
        EXPECT_EQ(Tell(told, now, children), change.events) << change.what;
        // The second round compares the same view with what the first round left in told. An event
        // here would mean that a change was reported without being recorded. For the held
        // description it shows that waiting stays silent too.
        EXPECT_TRUE(Tell(told, now, children).empty()) << change.what << ": told twice";
    }
}

// What was held is told with the next name, or once the window is inactive;
// only then does the told view take the new description.
TEST(ViewChangesTest, AnActiveWindowsHeldDescriptionIsToldLater) {
    NodeView active = Window();
    active.states.Add(State::Active);
    ToldNode told{active, {}};
    NodeView now = active;
    now.description = "Best level 4, speed 5";
    EXPECT_TRUE(Tell(told, now, {}).empty());
    // The old text must remain in the told view: the difference between the two is what lets a
    // later round notice that the description is still owed.
    EXPECT_EQ(told.view.description, "Best level 3, speed 5");
    now.states.Remove(State::Active);
    // Nothing but the state changes here, yet the description follows. It comes last because
    // properties are told after states, and by then the window is no longer active in the view
    // now.
    EXPECT_EQ(Tell(told, now, {}), (std::vector<std::string>{"state 1 off", "deactivated", "description"}));
    EXPECT_EQ(told.view.description, now.description);
}

}  // namespace
}  // namespace pellamo::toolkit::testing
