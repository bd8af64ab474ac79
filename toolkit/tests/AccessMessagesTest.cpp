// The accessibility module without any bus: where the session bus is looked
// for, how objects are named, and what each call on the tree is answered.
#include <dbus/dbus.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit/access/AccessibilityService.h"
#include "toolkit/access/AtspiMessages.h"
#include "toolkit/access/AtspiNames.h"
#include "toolkit/access/ObjectReference.h"
#include "toolkit/access/SessionBusAddress.h"
#include "toolkit/tests/FakeAccessibleTree.h"

namespace pellamo::toolkit::access {
namespace {

using testing::FakeAccessibleTree;
using testing::FrameNode;
using testing::LabelNode;
using testing::StartNode;

// One row for SessionBusAddress: its three arguments in order and the address it must give.
// Whether the socket exists is handed in as a plain flag, so no row depends on what the machine
// running the test has under /run/user/1.
struct AddressCase {
    const char* environment;
    const char* runtime;
    bool socket;
    std::optional<std::string> expected;
};

// The rows fix an order of precedence. An address in the environment is taken word for word, even
// with no socket reported. An unset or empty one falls back to "bus" in the runtime folder, but
// only if that folder is an absolute path and the socket is there. "disabled:" stops the search
// although the fallback beside it would have worked.
TEST(AccessSessionBus, IsFoundWithoutEverLaunchingOne) {
    const AddressCase cases[] = {
        {"unix:path=/run/user/1/bus", "/run/user/1", true, "unix:path=/run/user/1/bus"},
        {"unix:path=/elsewhere", nullptr, false, "unix:path=/elsewhere"},
        // The game's own mark for "no session bus" (desktop/SessionBus.cpp).
        {"disabled:", "/run/user/1", true, std::nullopt},
        {nullptr, "/run/user/1", true, "unix:path=/run/user/1/bus"},
        {"", "/run/user/1", true, "unix:path=/run/user/1/bus"},
        {nullptr, "/run/user/1", false, std::nullopt},
        {nullptr, "relative", true, std::nullopt},
        {nullptr, nullptr, false, std::nullopt},
    };
    for (const AddressCase& c : cases) {
        // The failure text prints a null pointer as (unset), which keeps the row with no
        // environment variable apart from the one with an empty variable.
        EXPECT_EQ(SessionBusAddress(c.environment, c.runtime, c.socket), c.expected)
            << (c.environment ? c.environment : "(unset)") << " " << (c.runtime ? c.runtime : "(unset)");
    }
}

// A service made without an address must add nothing to the event loop's wait: no descriptor to
// poll and no deadline to wake for. Both start out empty here, so anything found in them
// afterwards was put there by AddPollFds.
TEST(AccessService, WithoutASessionBusWatchesNothing) {
    FakeAccessibleTree tree;
    AccessibilityService service(tree, std::nullopt);
    std::vector<pollfd> fds;
    std::optional<AccessibilityService::Clock::time_point> deadline;
    service.AddPollFds(fds, deadline);
    EXPECT_TRUE(fds.empty());
    EXPECT_FALSE(deadline.has_value());
    EXPECT_FALSE(service.SwitchedOn());
}

// NodePath and NodeOfPath have to be exact inverses, because a client sends back the paths it was
// given and the answer depends on finding the same node again.
TEST(AccessNames, PathsNameEachObjectOnce) {
    EXPECT_EQ(NodePath(ApplicationNode), "/org/a11y/atspi/accessible/root");
    EXPECT_EQ(NodePath(17), "/org/a11y/atspi/accessible/17");
    // 4000000000 is above 2147483647, so an id that passed through a signed 32-bit number on the
    // way would not come back the same.
    for (NodeId node : {ApplicationNode, NodeId{1}, NodeId{17}, NodeId{4000000000u}}) {
        EXPECT_EQ(NodeOfPath(NodePath(node)), node);
    }
    // Each object has one spelling only: "07" must not pass as a second name for 7. The others
    // check that the whole tail is digits, that 99999999999, too large for 32 bits, is refused
    // rather than wrapped round to some other node, and that "accessibles/1" does not slip through
    // on a similar prefix.
    for (const char* path : {"/org/a11y/atspi/accessible/0", "/org/a11y/atspi/accessible/07",
                             "/org/a11y/atspi/accessible/", "/org/a11y/atspi/accessible/1x",
                             "/org/a11y/atspi/accessible/99999999999", "/org/a11y/atspi/accessibles/1", "/"}) {
        EXPECT_EQ(NodeOfPath(path), std::nullopt) << path;
    }
}

TEST(AccessNames, StateSetsAreAtspisTwoWords) {
    // AT-SPI numbers: active 1, focusable 11, focused 12, showing 25, visible 30.
    const StateSet set{State::Active, State::Focusable, State::Focused, State::Showing, State::Visible};
    // A state's number is its bit position, with the first 32 states in the low word. The five
    // states used here are all numbered below 32, so the high word must stay zero.
    EXPECT_EQ(set.Low(), (1u << 1) | (1u << 11) | (1u << 12) | (1u << 25) | (1u << 30));
    EXPECT_EQ(set.High(), 0u);
    // Removing works on a copy, and must clear the one bit it names while the neighbouring bit 11
    // stays set.
    StateSet changed = set;
    changed.Remove(State::Focused);
    EXPECT_FALSE(changed.Has(State::Focused));
    EXPECT_TRUE(changed.Has(State::Focusable));
}

// A change reads as came (true) or went (false), index, node. The list is meant to be applied in
// order, each index counting in the list as the earlier changes have left it.
TEST(AccessNames, ChildChangesSayWhichCameAndWent) {
    struct Case {
        std::vector<NodeId> before, after;
        std::vector<ChildChange> expected;
    };
    // Traced for {1, 8} to {9, 1}: taking 8 out at index 1 leaves {1}, then putting 9 in at index
    // 0 gives {9, 1}. Removals come before additions, and additions go from the front, so 5 can be
    // put at index 1 once 4 is at 0.
    const Case cases[] = {
        {{1}, {1}, {}},
        {{1}, {1, 9}, {{true, 1, 9}}},
        {{1, 9}, {1}, {{false, 1, 9}}},
        // Removals last first, so each index is still right when applied.
        {{1, 8, 9}, {1}, {{false, 2, 9}, {false, 1, 8}}},
        {{1, 8}, {9, 1}, {{false, 1, 8}, {true, 0, 9}}},
        {{}, {4, 5}, {{true, 0, 4}, {true, 1, 5}}},
    };
    for (const Case& c : cases) EXPECT_EQ(ChildChanges(c.before, c.after), c.expected);
}

// The signal is never sent; it only carries two arguments, a proper reference and then an int32,
// so that ReadRef can be tried on a match and on a mismatch within the same message.
TEST(AccessReferences, ReadBackAsWrittenAndNothingElse) {
    MessagePtr message(dbus_message_new_signal("/", "org.example.Carrier", "Carry"));
    DBusMessageIter it;
    dbus_message_iter_init_append(message.get(), &it);
    const BusRef written = NodeRef(":1.42", StartNode);
    AppendRef(it, written);
    const dbus_int32_t notARef = 3;
    dbus_message_iter_append_basic(&it, DBUS_TYPE_INT32, &notARef);

    DBusMessageIter read;
    // An ASSERT rather than an EXPECT, because the reads below must not go on with an iterator
    // that was never set up.
    ASSERT_TRUE(dbus_message_iter_init(message.get(), &read));
    BusRef ref;
    EXPECT_TRUE(ReadRef(read, ref));
    EXPECT_EQ(ref, (BusRef{":1.42", "/org/a11y/atspi/accessible/2"}));
    dbus_message_iter_next(&read);
    EXPECT_FALSE(ReadRef(read, ref));
    EXPECT_EQ(ref, written) << "a failed read leaves the reference as it was";
}

// ---- answers ----

MessagePtr CallOn(const std::string& path, const char* interface, const char* member) {
    // A null interface is allowed here: D-Bus lets a method call leave it out, and one test below
    // relies on that.
    MessagePtr call(dbus_message_new_method_call("org.example.Client", path.c_str(), interface, member));
    // As the bus would number it: a reply names the call it answers.
    dbus_message_set_serial(call.get(), 1);
    return call;
}

// Gives the types of all arguments as one D-Bus signature. The characters belong to the message,
// so they are copied into a string that can outlive it.
std::string Signature(DBusMessage& message) { return dbus_message_get_signature(&message); }

// The reply's arguments as text, e.g. "u:43" or "s:START", to compare whole.
std::string Describe(DBusMessageIter& it) {
    // Works through the arguments from wherever the iterator stands, and calls itself for
    // containers, so a nested reply becomes one line of text. A variant holding the int32 2 comes
    // out as "v[i:2]".
    std::string text;
    // The end of the arguments and the end of a container both show up as DBUS_TYPE_INVALID, so
    // the same loop serves the message and every level inside it.
    for (int type; (type = dbus_message_iter_get_arg_type(&it)) != DBUS_TYPE_INVALID; dbus_message_iter_next(&it)) {
        if (!text.empty()) text += " ";
        if (type == DBUS_TYPE_STRING || type == DBUS_TYPE_OBJECT_PATH) {
            const char* s = nullptr;
            dbus_message_iter_get_basic(&it, &s);
            text += std::string(type == DBUS_TYPE_STRING ? "s:" : "o:") + s;
        } else if (type == DBUS_TYPE_UINT32 || type == DBUS_TYPE_INT32 || type == DBUS_TYPE_BOOLEAN) {
            // These three types are all 32 bits wide, so one variable can receive any of them. An
            // int32 is cast back before printing; without that, -1 would read as 4294967295.
            dbus_uint32_t n = 0;
            dbus_message_iter_get_basic(&it, &n);
            text += (type == DBUS_TYPE_UINT32  ? "u:"
                     : type == DBUS_TYPE_INT32 ? "i:"
                                               : "b:") +
                    (type == DBUS_TYPE_INT32 ? std::to_string(static_cast<dbus_int32_t>(n)) : std::to_string(n));
        } else if (type == DBUS_TYPE_INT16) {
            // libdbus writes exactly as many bytes as the type has, so a 16-bit value needs a
            // variable of its own size.
            dbus_int16_t n = 0;
            dbus_message_iter_get_basic(&it, &n);
            text += "n:" + std::to_string(n);
        } else if (type == DBUS_TYPE_DOUBLE) {
            double d = 0;
            dbus_message_iter_get_basic(&it, &d);
            text += "d:" + std::to_string(d);
        } else {
            // Containers print their type code and then their contents: a for an array, r for a
            // struct, e for a dictionary entry, v for a variant. An empty array has nothing to
            // recurse into and gives "a[]".
            DBusMessageIter inner;
            dbus_message_iter_recurse(&it, &inner);
            text += std::string(1, static_cast<char>(type)) + "[" + Describe(inner) + "]";
        }
    }
    return text;
}

// An error is described by its name alone, so the tables do not depend on the wording of its
// message.
std::string Describe(DBusMessage& message) {
    if (dbus_message_get_type(&message) == DBUS_MESSAGE_TYPE_ERROR) {
        return std::string("error ") + dbus_message_get_error_name(&message);
    }
    DBusMessageIter it;
    // The call returns false when a message has no arguments at all, which is described as empty
    // text.
    if (!dbus_message_iter_init(&message, &it)) return "";
    return Describe(it);
}

// One call and the reply it should bring, written the way Describe prints it. Ask does not look at
// expected, which is why tests that call Ask directly leave it empty.
struct CallCase {
    std::string path;
    const char* interface;
    const char* member;
    // Arguments: a string, a second string, or an int32 (for an index).
    std::vector<std::string> strings;
    std::optional<dbus_int32_t> number;
    // Which origin the coordinates count from: 0 for the screen, 1 for the window. It travels as a
    // uint32, unlike an index, so it cannot share the field above.
    std::optional<dbus_uint32_t> coordinates;
    std::string expected;
};

// GoogleTest makes a new fixture for each test, so an id set or a state removed in one test is
// gone again in the next.
class AccessAnswers : public ::testing::Test {
protected:
    // Builds the call, has AnswerCall reply to it directly with no bus in between, and returns the
    // reply as text. A caller that passes actOn also learns which node the answer wants acted on.
    std::string Ask(const CallCase& c, std::optional<NodeId>* actOn = nullptr) {
        MessagePtr call = CallOn(c.path, c.interface, c.member);
        // D-Bus arguments go by position, so the order of appending matters: the strings, then the
        // int32, then the uint32, skipping whatever the case leaves empty.
        for (const std::string& s : c.strings) {
            // libdbus wants the address of a char pointer for a string, not the pointer itself,
            // hence the named variable.
            const char* value = s.c_str();
            dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &value, DBUS_TYPE_INVALID);
        }
        if (c.number) dbus_message_append_args(call.get(), DBUS_TYPE_INT32, &*c.number, DBUS_TYPE_INVALID);
        if (c.coordinates) dbus_message_append_args(call.get(), DBUS_TYPE_UINT32, &*c.coordinates, DBUS_TYPE_INVALID);
        Answer answer = AnswerCall(*call, tree, application);
        // Written even when the answer names no node, so a value left from an earlier call cannot
        // be mistaken for this one's.
        if (actOn != nullptr) *actOn = answer.actOn;
        // An ASSERT cannot be used in a function that returns a value, so the test goes on after a
        // missing reply, and the next line has to check for it again.
        EXPECT_NE(answer.reply, nullptr);
        return answer.reply ? Describe(*answer.reply) : "";
    }

    FakeAccessibleTree tree;
    // The first name is the application's own on the bus and appears in the references it hands
    // out (":1.42"); the reference after it is what the root gives as its Parent.
    ServedApplication application{":1.42", {"org.a11y.atspi.Registry", RootPath}, 0};
};

const char* const Accessible = "org.a11y.atspi.Accessible";
const char* const Application = "org.a11y.atspi.Application";
const char* const Action = "org.a11y.atspi.Action";
const char* const Component = "org.a11y.atspi.Component";
// D-Bus's standard interface for properties. The interface that owns the property is then the
// first string argument, and for Get the property's name is the second.
const char* const Properties = "org.freedesktop.DBus.Properties";

TEST_F(AccessAnswers, WhatAScreenReaderAsksIsAnswered) {
    const std::string root = RootPath, frame = NodePath(FrameNode), start = NodePath(StartNode),
                      label = NodePath(LabelNode);
    // GetState answers with two uint32 words. The low one is worked out with StateSet, whose bit
    // numbers have their own test above; the high one is written out as 0.
    const std::string startStates = "u:" + std::to_string(StateSet{State::Enabled, State::Sensitive, State::Showing,
                                                                   State::Visible, State::Focusable, State::Focused}
                                                              .Low());
    // Near misses have different answers. A child index past the end (2 of 2 children) gives the
    // null reference, while an action index past the end is an InvalidArgs error. Asking START for
    // an Application property gives UnknownProperty with Get, but UnknownInterface with GetAll.
    // For the window coordinates, START's screen corner (150, 100) less the frame's (100, 50)
    // gives (50, 50).
    const CallCase cases[] = {
        {root, Accessible, "GetRole", {}, {}, {}, "u:75"},
        {root, Accessible, "GetChildren", {}, {}, {}, "a[r[s::1.42 o:/org/a11y/atspi/accessible/1]]"},
        {root, Properties, "Get", {Accessible, "Name"}, {}, {}, "v[s:pellamo-test]"},
        {root, Properties, "Get", {Accessible, "Parent"}, {}, {}, "v[r[s:org.a11y.atspi.Registry o:" + root + "]]"},
        // The toolkit goes by the application's name (the game's title in the game).
        {root, Properties, "Get", {Application, "ToolkitName"}, {}, {}, "v[s:pellamo-test]"},
        {root, Properties, "Get", {Application, "Version"}, {}, {}, "v[s:" PELLAMO_PROJECT_VERSION "]"},
        {root, Properties, "Get", {Application, "AtspiVersion"}, {}, {}, "v[s:2.1]"},
        {root, Application, "GetApplicationBusAddress", {}, {}, {}, "s:"},
        {root, Accessible, "GetInterfaces", {}, {}, {}, "a[s:org.a11y.atspi.Accessible s:org.a11y.atspi.Application]"},
        {frame, Accessible, "GetRoleName", {}, {}, {}, "s:frame"},
        {frame, Properties, "Get", {Accessible, "Parent"}, {}, {}, "v[r[s::1.42 o:" + root + "]]"},
        {frame, Properties, "Get", {Accessible, "ChildCount"}, {}, {}, "v[i:2]"},
        {frame, Accessible, "GetChildAtIndex", {}, 1, {}, "r[s::1.42 o:" + label + "]"},
        {frame, Accessible, "GetChildAtIndex", {}, 2, {}, "r[s: o:/org/a11y/atspi/null]"},
        {frame, Component, "GetExtents", {}, {}, 0u, "r[i:100 i:50 i:145 i:145]"},
        {frame, Component, "GetLayer", {}, {}, {}, "u:7"},
        {start, Accessible, "GetRole", {}, {}, {}, "u:43"},
        {start, Accessible, "GetState", {}, {}, {}, "a[" + startStates + " u:0]"},
        {start, Accessible, "GetIndexInParent", {}, {}, {}, "i:0"},
        {start,
         Accessible,
         "GetInterfaces",
         {},
         {},
         {},
         "a[s:org.a11y.atspi.Accessible s:org.a11y.atspi.Component s:org.a11y.atspi.Action]"},
        {start, Properties, "GetAll", {Action}, {}, {}, "a[e[s:NActions v[i:1]]]"},
        {start, Action, "GetName", {}, 0, {}, "s:click"},
        {start, Action, "GetActions", {}, {}, {}, "a[r[s:click s: s:]]"},
        {start, Action, "GetName", {}, 1, {}, "error org.freedesktop.DBus.Error.InvalidArgs"},
        // In window coordinates the frame's corner is the origin.
        {start, Component, "GetExtents", {}, {}, 1u, "r[i:50 i:50 i:45 i:45]"},
        {label, Accessible, "GetRoleName", {}, {}, {}, "s:label"},
        {"/org/a11y/atspi/cache", "org.a11y.atspi.Cache", "GetItems", {}, {}, {}, "a[]"},
        // Never silence: what is not served is an error.
        {label, Action, "DoAction", {}, 0, {}, "error org.freedesktop.DBus.Error.UnknownMethod"},
        {start, Accessible, "GetNothing", {}, {}, {}, "error org.freedesktop.DBus.Error.UnknownMethod"},
        {start,
         "org.freedesktop.DBus.Introspectable",
         "Introspect",
         {},
         {},
         {},
         "error org.freedesktop.DBus.Error.UnknownMethod"},
        {NodePath(99), Accessible, "GetRole", {}, {}, {}, "error org.freedesktop.DBus.Error.UnknownObject"},
        {start, Properties, "Get", {Accessible, "Colour"}, {}, {}, "error org.freedesktop.DBus.Error.UnknownProperty"},
        {start, Properties, "Get", {Application, "Id"}, {}, {}, "error org.freedesktop.DBus.Error.UnknownProperty"},
        {start, Properties, "GetAll", {Application}, {}, {}, "error org.freedesktop.DBus.Error.UnknownInterface"},
    };
    for (const CallCase& c : cases) {
        EXPECT_EQ(Ask(c), c.expected) << c.path << " " << c.interface << "." << c.member;
    }
}

// With the interface left out, the method has to be found by its name alone, and the answer is the
// same as for the full call in the table above.
TEST_F(AccessAnswers, ACallWithoutInterfaceFindsTheObjectsMethod) {
    EXPECT_EQ(Ask({NodePath(StartNode), nullptr, "GetRole", {}, {}, {}, ""}), "u:43");
}

TEST_F(AccessAnswers, TheRegistrySetsTheApplicationsId) {
    // Built by hand, since Set takes its value inside a variant and Ask can append only plain
    // strings and numbers.
    MessagePtr set = CallOn(RootPath, Properties, "Set");
    DBusMessageIter it, variant;
    dbus_message_iter_init_append(set.get(), &it);
    const char* interface = Application;
    const char* property = "Id";
    const dbus_int32_t id = 7;
    dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &interface);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &property);
    // The "i" announces the variant's content and must match the int32 put into it. The container
    // has to be closed before the message is used.
    dbus_message_iter_open_container(&it, DBUS_TYPE_VARIANT, "i", &variant);
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_INT32, &id);
    dbus_message_iter_close_container(&it, &variant);
    Answer answer = AnswerCall(*set, tree, application);
    EXPECT_EQ(dbus_message_get_type(answer.reply.get()), DBUS_MESSAGE_TYPE_METHOD_RETURN);
    // Reading the id back shows that it was kept in the application, which both calls share, and
    // not merely acknowledged.
    EXPECT_EQ(Ask({RootPath, Properties, "Get", {Application, "Id"}, {}, {}, ""}), "v[i:7]");
    // Nothing else may be set.
    MessagePtr other = CallOn(NodePath(StartNode), Properties, "Set");
    // The iterator is started afresh on the second message. This one carries no value, so the
    // refusal must come from the property named and not from what it would be set to.
    dbus_message_iter_init_append(other.get(), &it);
    const char* accessible = Accessible;
    const char* name = "Name";
    dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &accessible);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &name);
    EXPECT_EQ(Describe(*AnswerCall(*other, tree, application).reply),
              "error org.freedesktop.DBus.Error.PropertyReadOnly");
}

// One question about a point: which object is asked, by which method, and where the point lies,
// counted from the screen (0) or the window (1).
struct PointCase {
    NodeId asked;
    const char* member;
    dbus_int32_t x, y;
    dbus_uint32_t coordinates;
    std::string expected;
};

std::string AskAtPoint(const PointCase& c, const AccessibleTree& tree, ServedApplication& application) {
    MessagePtr call = CallOn(NodePath(c.asked), Component, c.member);
    // Arguments are passed by address and read by the type code before them, so the fields' exact
    // D-Bus widths matter. CallCase holds just one int32, hence a separate helper for x and y.
    dbus_message_append_args(call.get(), DBUS_TYPE_INT32, &c.x, DBUS_TYPE_INT32, &c.y, DBUS_TYPE_UINT32, &c.coordinates,
                             DBUS_TYPE_INVALID);
    // The reply is gone at the end of this statement; what is returned is text of its own.
    return Describe(*AnswerCall(*call, tree, application).reply);
}

TEST_F(AccessAnswers, APointFindsTheShowingObjectUnderIt) {
    const std::string start = "r[s::1.42 o:" + NodePath(StartNode) + "]";
    const std::string label = "r[s::1.42 o:" + NodePath(LabelNode) + "]";
    const std::string none = "r[s: o:/org/a11y/atspi/null]";
    // The frame is at (100, 50) on the screen, START at (150, 100), 45 wide.
    const PointCase cases[] = {
        {FrameNode, "GetAccessibleAtPoint", 160, 110, 0, start},
        {FrameNode, "GetAccessibleAtPoint", 105, 185, 0, label},
        // Only the frame's children are looked for, not the frame itself.
        {FrameNode, "GetAccessibleAtPoint", 110, 60, 0, none},
        {FrameNode, "GetAccessibleAtPoint", 10, 10, 0, none},
        // In window coordinates START's corner is (50, 50).
        {FrameNode, "GetAccessibleAtPoint", 50, 50, 1, start},
        {StartNode, "Contains", 150, 100, 0, "b:1"},
        {StartNode, "Contains", 194, 144, 0, "b:1"},
        {StartNode, "Contains", 195, 110, 0, "b:0"},
        {StartNode, "Contains", 149, 110, 0, "b:0"},
        {StartNode, "Contains", 50, 50, 1, "b:1"},
        {StartNode, "Contains", 150, 100, 1, "b:0"},
    };
    // The whole table has to run before the tree is changed below, since its first row expects
    // START to be found at the very point asked again there.
    for (const PointCase& c : cases) {
        EXPECT_EQ(AskAtPoint(c, tree, application), c.expected)
            << c.member << " on " << c.asked << " at " << c.x << "," << c.y << " in " << c.coordinates;
    }
    // What is not shown is never under the point.
    tree.Node(StartNode).states.Remove(State::Showing);
    // The same point gave START a moment ago. Now it gives the null reference, not the frame
    // behind it.
    EXPECT_EQ(AskAtPoint({FrameNode, "GetAccessibleAtPoint", 160, 110, 0, ""}, tree, application), none);
}

TEST_F(AccessAnswers, DoActionAnswersFirstAndLeavesTheClickToTheCaller) {
    std::optional<NodeId> actOn;
    EXPECT_EQ(Ask({NodePath(StartNode), Action, "DoAction", {}, 0, {}, ""}, &actOn), "b:1");
    EXPECT_EQ(actOn, StartNode);
    // Answering has not started anything: the node to click is only handed back in actOn, and
    // carrying it out is left to whoever called AnswerCall.
    EXPECT_EQ(tree.starts, 0);
    // A control that takes no clicks now says so, but is still asked.
    tree.Node(StartNode).states.Remove(State::Sensitive);
    EXPECT_EQ(Ask({NodePath(StartNode), Action, "DoAction", {}, 0, {}, ""}, &actOn), "b:0");
    EXPECT_EQ(actOn, StartNode);
}

// Each event has the same five arguments: a detail text, two numbers, a value in a variant, and a
// dictionary that is empty here. The rows vary the type of the value: a string, a number and an
// object reference.
TEST(AccessEvents, CarryKindDetailsAndValue) {
    struct Case {
        MessagePtr message;
        std::string path, interface, member, arguments;
    };
    Case cases[] = {
        {EventMessage(FrameNode, ObjectEvents, "PropertyChange", "accessible-name", 0, 0, std::string("Pellamo PLAY")),
         "/org/a11y/atspi/accessible/1", ObjectEvents, "PropertyChange",
         "s:accessible-name i:0 i:0 v[s:Pellamo PLAY] a[]"},
        {EventMessage(StartNode, ObjectEvents, "StateChanged", StateName(State::Focused), 1, 0, 0),
         "/org/a11y/atspi/accessible/2", ObjectEvents, "StateChanged", "s:focused i:1 i:0 v[i:0] a[]"},
        {EventMessage(FrameNode, WindowEvents, "Activate", "", 0, 0, 0), "/org/a11y/atspi/accessible/1", WindowEvents,
         "Activate", "s: i:0 i:0 v[i:0] a[]"},
        {EventMessage(ApplicationNode, ObjectEvents, "ChildrenChanged", "add", 1, 0,
                      BusRef{":1.42", "/org/a11y/atspi/accessible/4"}),
         RootPath, ObjectEvents, "ChildrenChanged", "s:add i:1 i:0 v[r[s::1.42 o:/org/a11y/atspi/accessible/4]] a[]"},
    };
    for (Case& c : cases) {
        // Describe prints any empty array as "a[]", whatever its elements would be, so only the
        // signature shows that the last argument is a dictionary of the right kind.
        DBusMessage& m = *c.message;
        // libatspi takes only this signature (or an older one).
        EXPECT_EQ(Signature(m), "siiva{sv}");
        EXPECT_EQ(dbus_message_get_type(&m), DBUS_MESSAGE_TYPE_SIGNAL);
        EXPECT_STREQ(dbus_message_get_path(&m), c.path.c_str());
        EXPECT_STREQ(dbus_message_get_interface(&m), c.interface.c_str());
        EXPECT_STREQ(dbus_message_get_member(&m), c.member.c_str());
        EXPECT_EQ(Describe(m), c.arguments);
    }
}

}  // namespace
}  // namespace pellamo::toolkit::access
