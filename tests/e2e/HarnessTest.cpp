// The harness against a window of its own, so a failing game test can be told
// apart from a harness that cannot see, find or press.
// gtest comes first: Xlib's macros (None, Bool) would break its headers.
#include <memory>

#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include "tests/e2e/PadWatcher.h"
#include "tests/support/GameLayout.h"
#include "tests/support/Polling.h"
#include "tests/support/XDriver.h"
#include "tests/support/XvfbSession.h"

namespace pellamo::e2e {

using namespace testsupport;
namespace {

// A stand-in program: one window that paints pads and reports input.
class StandInWindow {
public:
    // Opens a connection of its own, separate from the harness's. If that fails, display_ stays
    // null and window_ 0, so a test must check Ok() before it calls anything else here.
    StandInWindow(const std::string& displayName, const std::string& utf8Title) {
        display_ = XOpenDisplay(displayName.c_str());
        if (display_ == nullptr) return;
        const int screen = DefaultScreen(display_);
        window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, WindowSize, WindowSize, 0,
                                      BlackPixel(display_, screen), WhitePixel(display_, screen));
        // The two titles differ on purpose: a lookup by title then shows which of the two
        // properties the harness reads.
        XStoreName(display_, window_, "ascii fallback");
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False),
                        XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(utf8Title.data()), static_cast<int>(utf8Title.size()));
        // Chosen before the window is mapped, because mapping brings the first Expose and an event
        // not yet selected is never delivered.
        XSelectInput(display_, window_, ExposureMask | KeyPressMask | ButtonPressMask);
        XMapWindow(display_, window_);
        // Waits until the server has handled the requests, so that the harness, on another
        // connection, can find the window.
        XSync(display_, False);
    }
    // Closing the connection also makes the server destroy the window.
    ~StandInWindow() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }

    bool Ok() const { return display_ != nullptr; }

    // A 2-pixel purple frame with a ground of the given colour inside.
    void PaintPad(Direction direction, Rgb ground) {
        const Rect area = Pad(direction).area;
        Fill(area, {94, 41, 228});
        // Two pixels off each side, hence 4 off the width and the height.
        Fill({area.x + 2, area.y + 2, area.width - 4, area.height - 4}, ground);
        XSync(display_, False);
    }

    void Fill(const Rect& area, Rgb colour) {
        XGCValues values{};
        // Packs the colour as 0xRRGGBB, which needs a TrueColor visual laid out that way: {94, 41,
        // 228} becomes 0x5E29E4.
        values.foreground = (static_cast<unsigned long>(colour.r) << 16) | (colour.g << 8) | colour.b;
        GC gc = XCreateGC(display_, window_, GCForeground, &values);
        XFillRectangle(display_, window_, gc, area.x, area.y, static_cast<unsigned>(area.width),
                       static_cast<unsigned>(area.height));
        XFreeGC(display_, gc);
    }

    // The next event of this type, waited for with a deadline.
    std::optional<XEvent> NextEvent(int type) {
        std::optional<XEvent> result;
        PollUntil(
            [&] {
                // XNextEvent blocks on an empty queue and would overrun the deadline, so it is
                // called only when XPending reports an event.
                while (XPending(display_) > 0) {
                    XEvent event;
                    XNextEvent(display_, &event);
                    if (event.type == type) {
                        result = event;
                        return true;
                    }
                }
                return false;
            },
            ShortWait);
        return result;
    }

    Display* display_ = nullptr;
    Window window_ = 0;
};

class HarnessTest : public ::testing::Test {
protected:
    XvfbSession xvfb_;
    // Declared after xvfb_, so it connects once the server exists and is destroyed before the
    // server is.
    XDriver x_{xvfb_.DisplayName()};
};

TEST_F(HarnessTest, FindsTheWindowByItsUtf8TitleAndReadsItsPixels) {
    StandInWindow standIn(xvfb_.DisplayName(), "Lv.1 成功");
    ASSERT_TRUE(standIn.Ok());
    // What is drawn before the window is on screen is lost, so painting waits for the Expose.
    ASSERT_TRUE(standIn.NextEvent(Expose));
    standIn.PaintPad(Direction::Up, LitGround);
    standIn.PaintPad(Direction::Right, RestingGround);
    // Left is not painted: its area keeps the white background, for the Missing check below.
    standIn.PaintPad(Direction::Down, RestingGround);

    const auto found = x_.WaitForWindow("Lv.1 成功", ShortWait);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, standIn.window_);
    EXPECT_TRUE(x_.WindowsTitled("ascii fallback").empty()) << "_NET_WM_NAME must win over WM_NAME";

    PadWatcher watcher(x_, *found);
    const PadFrame frame = watcher.Sample();
    EXPECT_TRUE(frame.Lit(Direction::Up));
    EXPECT_EQ(frame.pads[Index(Direction::Right)], PadLook::Resting);
    EXPECT_EQ(frame.pads[Index(Direction::Left)], PadLook::Missing) << "white without a frame is no pad";
    // The single Sample() above already recorded the lit pad as a note.
    EXPECT_EQ(watcher.TakeNotes(), std::vector<Direction>{Direction::Up});
}

TEST_F(HarnessTest, ClicksLandOnWindowCoordinatesAndKeysArriveAsTheirKeysyms) {
    StandInWindow standIn(xvfb_.DisplayName(), GameTitle);
    ASSERT_TRUE(standIn.Ok());
    ASSERT_TRUE(standIn.NextEvent(Expose));
    // The server sends key presses to the focused window, so the focus comes before PressKey.
    x_.Focus(standIn.window_, 2, 2);

    // x and y differ, so swapped coordinates would show, and the button is not the usual first
    // one.
    x_.Click(standIn.window_, 60, 12, Button3);
    const auto press = standIn.NextEvent(ButtonPress);
    ASSERT_TRUE(press);
    EXPECT_EQ(press->xbutton.x, 60);
    EXPECT_EQ(press->xbutton.y, 12);
    EXPECT_EQ(press->xbutton.button, unsigned{Button3});

    x_.PressKey(XK_Down);
    auto key = standIn.NextEvent(KeyPress);
    ASSERT_TRUE(key);
    // Index 0 is the keysym without modifiers.
    EXPECT_EQ(XLookupKeysym(&key->xkey, 0), static_cast<KeySym>(XK_Down));
}

}  // namespace
}  // namespace pellamo::e2e
