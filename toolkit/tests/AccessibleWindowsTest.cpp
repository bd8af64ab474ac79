// The windows and controls as a screen reader reads them: which objects the
// tree holds, their roles, names, states and actions, and what is reported
// to a listening screen reader as the program changes them (derived from the
// views, ViewChangesTest.cpp). With no listener nothing is reported at all.
#include <string>
#include <utility>
#include <vector>

#include "toolkit/forms/Button.h"
#include "toolkit/forms/Label.h"
#include "toolkit/forms/Picture.h"
#include "toolkit/tests/TestSupport.h"

namespace pellamo::toolkit::testing {
namespace {

using access::NodeId;
using access::Role;
using access::State;

// Every report, as text, in order.
class RecordingListener final : public access::AccessibleEvents {
public:
    std::vector<std::string> seen;
    void NameChanged(NodeId node) override { Add("name", node); }
    void DescriptionChanged(NodeId node) override { Add("description", node); }
    void StateChanged(NodeId node, State state, bool on) override {
        Add("state " + std::to_string(static_cast<int>(state)) + (on ? " on" : " off"), node);
    }
    void WindowShown(NodeId node) override { Add("shown", node); }
    void WindowActivated(NodeId node) override { Add("activated", node); }
    void WindowDeactivated(NodeId node) override { Add("deactivated", node); }
    void ChildrenChanged(NodeId node) override { Add("children", node); }

private:
    void Add(const std::string& what, NodeId node) { seen.push_back(what + " " + std::to_string(node)); }
};

class AccessibleWindowsTest : public ToolkitTest {
protected:
    AccessibleWindowsTest() {
        const auto bmp = MakeBmp(20, 20, Rgb{255, 0, 0});
        start.LoadBmp(bmp.data(), bmp.size());
        decoration.LoadBmp(bmp.data(), bmp.size());
        start.Left = 10;
        start.Top = 20;
        start.SetAccessible(Role::PushButton, "START");
        start.OnMouseDown = [this](int button, int, int) { presses.push_back(button); };
        status.SetCaption("LISTEN");
        form.Add(decoration);
        form.Add(start);
        form.Add(status);
        app.SetTitle("Pellamo");
    }
    // The listener goes first: the form reports its going to it.
    ~AccessibleWindowsTest() override { Tree().SetListener(nullptr); }
    AccessibleWindows& Tree() { return app.Accessibility(); }
    std::string Line(const char* what, NodeId node) { return std::string(what) + " " + std::to_string(node); }
    // Queues the desktop's word that the window gained or lost the keyboard.
    void PushFocus(Uint8 change) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(form.Window());
        event.window.event = change;
        SDL_PushEvent(&event);
    }

    Picture decoration, start;
    Label status;
    std::vector<int> presses;
    RecordingListener listener;
};

TEST_F(AccessibleWindowsTest, TheTreeHoldsTheShownWindowAndItsNamedControlsOnly) {
    EXPECT_TRUE(Tree().Children(access::ApplicationNode).empty()) << "a hidden window is in the tree";
    form.Show();
    ASSERT_EQ(Tree().Children(access::ApplicationNode), std::vector<NodeId>{form.AccessibleId()});
    // The decoration has no role: it is left out.
    EXPECT_EQ(Tree().Children(form.AccessibleId()), (std::vector<NodeId>{start.AccessibleId(), status.AccessibleId()}));
    EXPECT_EQ(Tree().Parent(start.AccessibleId()), form.AccessibleId());
    EXPECT_EQ(Tree().Parent(form.AccessibleId()), access::ApplicationNode);

    const auto application = Tree().View(access::ApplicationNode);
    ASSERT_TRUE(application);
    EXPECT_EQ(application->role, Role::Application);
    EXPECT_EQ(application->name, "Pellamo");

    const auto frame = Tree().View(form.AccessibleId());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->role, Role::Frame);
    EXPECT_EQ(frame->name, "Pellamo test");
    EXPECT_TRUE(frame->states.Has(State::Showing));

    const auto button = Tree().View(start.AccessibleId());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->role, Role::PushButton);
    EXPECT_EQ(button->name, "START");
    EXPECT_EQ(button->action, "click");
    EXPECT_TRUE(button->states.Has(State::Focusable));
    EXPECT_TRUE(button->states.Has(State::Showing));
    EXPECT_EQ(button->extents.width, 20);

    const auto label = Tree().View(status.AccessibleId());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->role, Role::Label);
    EXPECT_EQ(label->name, "LISTEN");
    EXPECT_TRUE(label->action.empty());

    EXPECT_FALSE(Tree().View(decoration.AccessibleId() + 1000)) << "an unknown id has a view";
}

// A click from the screen reader is queued and done by the loop as a left
// press, as the mouse's; a hidden control or one without an action does
// nothing, and neither does one hidden before the loop took the click.
TEST_F(AccessibleWindowsTest, TheClickActionPressesTheControlLikeTheMouse) {
    form.Show();
    EXPECT_TRUE(Tree().DoAction(start.AccessibleId()));
    EXPECT_TRUE(presses.empty()) << "pressed inside the screen reader's request";
    HandleQueuedEvents(app, form);
    EXPECT_EQ(presses, std::vector<int>{SDL_BUTTON_LEFT});

    EXPECT_FALSE(Tree().DoAction(status.AccessibleId()));
    EXPECT_TRUE(Tree().DoAction(start.AccessibleId()));
    start.SetVisible(false);
    HandleQueuedEvents(app, form);
    EXPECT_FALSE(Tree().DoAction(start.AccessibleId()));
    EXPECT_EQ(presses.size(), 1u);
}

// The window's name is its caption until something is announced; a handler
// that changes it twice is reported once, when it is done, with the last; an
// announcement equal to the name reported last is still a change a screen
// reader speaks (it keeps quiet about a name set to what it was), and a
// caption change under an announcement changes nothing it hears.
TEST_F(AccessibleWindowsTest, AnnouncementsAreReportedOnceEachEvenWhenRepeated) {
    form.Show();
    Tree().SetListener(&listener);
    const std::vector<std::string> once{Line("name", form.AccessibleId())};
    const auto reported = [&] {
        Tree().ReportChanges();
        return std::exchange(listener.seen, {});
    };
    form.SetCaption("Pellamo");
    form.Announce("Level 0");
    EXPECT_TRUE(listener.seen.empty()) << "reported before the handler was done";
    EXPECT_EQ(reported(), once);
    EXPECT_EQ(form.AccessibleName(), "Level 0");

    form.Announce("Your turn");
    form.Announce("Level 0, lost");
    EXPECT_EQ(reported(), once);
    EXPECT_EQ(Tree().View(form.AccessibleId())->name, "Level 0, lost");

    form.SetCaption("Lv.0 失敗");
    EXPECT_TRUE(reported().empty()) << "the caption's change was heard over the announcement";

    for (int repeat = 0; repeat < 3; ++repeat) {
        const std::string before = form.AccessibleName();
        form.Announce("Level 0, lost");
        EXPECT_EQ(reported(), once) << "repeat " << repeat;
        EXPECT_NE(form.AccessibleName(), before) << "a screen reader would keep quiet";
        EXPECT_EQ(form.AccessibleName().substr(0, 13), "Level 0, lost");
    }

    form.Announce("");
    EXPECT_EQ(reported(), once);
    EXPECT_EQ(form.AccessibleName(), "Lv.0 失敗");
}

// Repaint, which shows a frame before a blocking sound, tells the name too,
// so that what is said does not wait for the sound.
TEST_F(AccessibleWindowsTest, RepaintTellsTheNameAtOnce) {
    form.Show();
    Tree().SetListener(&listener);
    form.Announce("Level 3, won");
    form.Repaint();
    EXPECT_EQ(listener.seen, std::vector<std::string>{Line("name", form.AccessibleId())});
    listener.seen.clear();
    Tree().ReportChanges();
    EXPECT_TRUE(listener.seen.empty()) << "told twice";
}

// A control's changes are reported once the handler is done, as what
// differs from what was told: hidden, it is told invisible and no longer
// showing; then the window's description, since this window is not the
// active one. Told once, nothing is told again.
TEST_F(AccessibleWindowsTest, ControlChangesAreReportedOnceTheHandlerIsDone) {
    form.Show();
    Tree().SetListener(&listener);
    status.SetCaption("PLAY");
    start.SetVisible(false);
    form.SetAccessibleDescription("Best level 3, speed 5");
    EXPECT_TRUE(listener.seen.empty()) << "reported before the handler was done";
    Tree().ReportChanges();
    EXPECT_EQ(listener.seen, (std::vector<std::string>{
                                 Line("state 30 off", start.AccessibleId()),
                                 Line("state 25 off", start.AccessibleId()),
                                 Line("name", status.AccessibleId()),
                                 Line("description", form.AccessibleId()),
                             }));
    listener.seen.clear();
    Tree().ReportChanges();
    EXPECT_TRUE(listener.seen.empty()) << "told twice";
    EXPECT_EQ(Tree().View(form.AccessibleId())->description, "Best level 3, speed 5");
    EXPECT_FALSE(Tree().View(start.AccessibleId())->states.Has(State::Showing));
}

// A control added to a shown window changes the window's children; the
// focus moving from one control to another leaves the first before it
// reaches the second, and only while the window is active.
TEST_F(AccessibleWindowsTest, NewControlsAndTheMovingFocusAreReported) {
    form.Show();
    Tree().SetListener(&listener);
    Label added;
    added.SetCaption("NEW");
    form.Add(added);
    Tree().ReportChanges();
    EXPECT_EQ(listener.seen, std::vector<std::string>{Line("children", form.AccessibleId())});

    listener.seen.clear();
    form.SetAccessibleFocus(start);
    Tree().ReportChanges();
    EXPECT_TRUE(listener.seen.empty()) << "focus told in an inactive window";
    PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
    HandleQueuedEvents(app, form);
    listener.seen.clear();
    form.SetAccessibleFocus(added);
    Tree().ReportChanges();
    EXPECT_EQ(listener.seen, (std::vector<std::string>{Line("state 12 off", start.AccessibleId()),
                                                       Line("state 12 on", added.AccessibleId())}));
}

// While the window is active a screen reader may speak its description as
// it changes, over what the window announced: a new description is held
// until the next announcement, told just before it (which is spoken over it
// at once), or until the window is no longer active.
TEST_F(AccessibleWindowsTest, AnActiveWindowsDescriptionWaitsForItsNextName) {
    form.Show();
    Tree().SetListener(&listener);
    PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
    HandleQueuedEvents(app, form);
    listener.seen.clear();
    form.SetAccessibleDescription("Best level 1, speed 3");
    Tree().ReportChanges();
    EXPECT_TRUE(listener.seen.empty()) << "told while the window was active, alone";

    form.Announce("Level 2");
    Tree().ReportChanges();
    EXPECT_EQ(listener.seen,
              (std::vector<std::string>{Line("description", form.AccessibleId()), Line("name", form.AccessibleId())}));

    listener.seen.clear();
    form.SetAccessibleDescription("Best level 2, speed 3");
    Tree().ReportChanges();
    EXPECT_TRUE(listener.seen.empty());
    PushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
    HandleQueuedEvents(app, form);
    EXPECT_EQ(listener.seen, (std::vector<std::string>{Line("state 1 off", form.AccessibleId()),
                                                       Line("deactivated", form.AccessibleId()),
                                                       Line("description", form.AccessibleId())}));
}

// Activation, as when the desktop gives the window the keyboard: the window
// becomes active, then its focused control is read.
TEST_F(AccessibleWindowsTest, GainingTheKeyboardActivatesTheWindowAndItsFocus) {
    form.SetAccessibleFocus(start);
    form.Show();
    Tree().SetListener(&listener);
    // Some SDL versions report the gain twice (2.32 does); the screen reader
    // hears of it once, and again only after the window lost the keyboard.
    PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
    HandleQueuedEvents(app, form);
    const std::vector<std::string> activated = {
        Line("state 1 on", form.AccessibleId()),
        Line("activated", form.AccessibleId()),
        Line("state 12 on", start.AccessibleId()),
    };
    EXPECT_EQ(listener.seen, activated);

    listener.seen.clear();
    PushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
    PushFocus(SDL_WINDOWEVENT_FOCUS_LOST);
    PushFocus(SDL_WINDOWEVENT_FOCUS_GAINED);
    HandleQueuedEvents(app, form);
    // The focused control is no longer focused in an inactive window.
    std::vector<std::string> lostThenGained = {
        Line("state 1 off", form.AccessibleId()),
        Line("deactivated", form.AccessibleId()),
        Line("state 12 off", start.AccessibleId()),
    };
    lostThenGained.insert(lostThenGained.end(), activated.begin(), activated.end());
    EXPECT_EQ(listener.seen, lostThenGained);
}

// Until a screen reader listens, nothing is reported and nothing is queued.
TEST_F(AccessibleWindowsTest, WithoutAListenerNothingIsReported) {
    form.Show();
    form.SetCaption("Lv.1 失敗");
    status.SetCaption("PLAY");
    start.SetVisible(false);
    Tree().ReportChanges();
    Tree().SetListener(&listener);
    Tree().ReportChanges();
    EXPECT_TRUE(listener.seen.empty());
}

}  // namespace
}  // namespace pellamo::toolkit::testing
