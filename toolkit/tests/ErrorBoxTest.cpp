/*
 * Puts up the application's error box and checks its look, size and place, what closes it, and
 * what becomes of the program afterwards. Show first registers a function that runs while a box is
 * up, then calls ShowError; that function reads the box into a BoxSeen and pushes the SDL events
 * meant to end it. The box runs inside ShowError, so the events must be queued from that function,
 * and the tests judge the returned BoxSeen, the printed text and the application's state once the
 * call is over. The last test gets its box from a throwing timer in the running loop instead.
 */
#include <climits>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/forms/ErrorBox.h"
#include "toolkit/forms/Picture.h"
#include "toolkit/forms/Timer.h"
#include "toolkit/tests/TestSupport.h"
#include "toolkit/text/MessageText.h"

namespace pellamo::toolkit::testing {
namespace {

const std::string CannotCreate = "ファイル rec.bin を作成できません.";

// The picture the program hands the box, a red square as large as a stop sign.
constexpr int PictureSize = 32;
const std::vector<unsigned char> StopPicture = MakeBmp(PictureSize, PictureSize, Rgb{255, 0, 0});

// Leaves room for small colour shifts on the way to the screen: pure red (255, 0, 0) passes, while
// white fails on its green and blue and black on its red.
bool IsStopRed(Rgb c) { return c.r > 180 && c.g < 80 && c.b < 80; }

// What the box showed, read while it was up.
struct BoxSeen {
    std::string title;
    int width = 0, height = 0;
    SDL_Point position{0, 0};
    std::uint32_t flags = 0;
    int redPixels = 0;
    int inkPixels = 0;
    bool shownWhenSeen = false;
};

class ErrorBoxTest : public ToolkitTest {
protected:
    // The title has to be set before a box comes up, as it is expected both on the window and in
    // front of the printed message.
    ErrorBoxTest() {
        app.SetTitle("Pellamo");
        app.SetErrorPicture(StopPicture);
    }

    // Shows the error; while the box is up, reads it and then pushes the
    // events `whileUp` makes for it (`closedBy` names them), or Escape.
    BoxSeen Show(const std::string& message, Form* owner, const std::function<void(ErrorBox&)>& whileUp = {},
                 const std::string& closedBy = "the test's events") {
        // Filled by reference while ShowError runs; if no box comes up, it is returned with its
        // defaults.
        BoxSeen seen;
        OnEachErrorBox(
            app,
            [&](ErrorBox& box) {
                ++errorBoxes;
                seen.title = SDL_GetWindowTitle(box.Window());
                SDL_GetWindowSize(box.Window(), &seen.width, &seen.height);
                SDL_GetWindowPosition(box.Window(), &seen.position.x, &seen.position.y);
                seen.flags = SDL_GetWindowFlags(box.Window());
                seen.shownWhenSeen = box.Shown();
                const Snapshot pixels(box);
                for (int y = 0; y < pixels.Height(); ++y) {
                    for (int x = 0; x < pixels.Width(); ++x) {
                        seen.redPixels += IsStopRed(pixels.At(x, y)) ? 1 : 0;
                    }
                }
                seen.inkPixels = pixels.Count(Rgb{0, 0, 0});
                // A caller's own events replace the Escape, so `whileUp` must itself push
                // something that ends the box.
                if (whileUp) {
                    whileUp(box);
                } else {
                    PushKey(box, SDL_KEYDOWN, SDLK_ESCAPE);
                }
            },
            whileUp ? closedBy : std::string("Escape"));
        ::testing::internal::CaptureStderr();
        // Standard error is captured around this call alone, so `printed` holds the output of one
        // error and nothing from the setup.
        app.ShowError(message, owner);
        printed = ::testing::internal::GetCapturedStderr();
        return seen;
    }

    // Overwritten by each Show: a test that shows two errors finds the second one's output here.
    std::string printed;
};

TEST_F(ErrorBoxTest, ShowsStopSignAndTextUnderTheApplicationTitleAndPrintsTheMessageOnce) {
    const BoxSeen seen = Show(CannotCreate, nullptr);
    EXPECT_EQ(errorBoxes, 1);
    EXPECT_TRUE(seen.shownWhenSeen);
    EXPECT_EQ(seen.title, "Pellamo");
    // An exact count, 32 * 32 = 1024, so a picture that is scaled, clipped or partly covered
    // fails.
    EXPECT_EQ(seen.redPixels, PictureSize * PictureSize) << "the picture the program handed it";
    EXPECT_GT(seen.inkPixels, 100) << "the text and the button's frame";
    EXPECT_EQ(printed, "Pellamo: " + CannotCreate + "\n");
    EXPECT_FALSE(app.Terminated());
}

// A screen reader reads the program's spoken form of the message, both as
// the box's text and with the OK button; without one, the message itself.
TEST_F(ErrorBoxTest, AScreenReaderReadsTheSpokenMessageWithTheText) {
    std::string text, button;
    // Reads both texts while the box still exists, then pushes Escape itself, since passing a
    // function to Show turns off the default one.
    const auto read = [&](ErrorBox& box) {
        text = box.Text.Accessible()->name;
        button = box.Ok.Accessible()->description;
        PushKey(box, SDL_KEYDOWN, SDLK_ESCAPE);
    };
    Show(CannotCreate, nullptr, read, "Escape");
    EXPECT_EQ(text, CannotCreate);
    EXPECT_EQ(button, CannotCreate);
    app.SpokenMessage = [](std::string_view message) { return "spoken: " + std::string(message); };
    Show(CannotCreate, nullptr, read, "Escape");
    EXPECT_EQ(text, "spoken: " + CannotCreate);
    EXPECT_EQ(button, "spoken: " + CannotCreate);
    EXPECT_EQ(printed, "Pellamo: " + CannotCreate + "\n") << "what is printed is the message as shown";
}

TEST_F(ErrorBoxTest, IsSizedToItsTextAndWrapsLongText) {
    TTF_Font* font = app.MessageFont();
    // With INT_MAX as the width limit the text stays on one line, which gives the width the box
    // should take for it.
    SDL_Surface* text = RenderMessageText(font, CannotCreate, INT_MAX);
    const int textWidth = text->w;
    SDL_FreeSurface(text);
    const BoxSeen shortBox = Show(CannotCreate, nullptr);
    EXPECT_EQ(shortBox.width, ErrorBox::Margin + 32 + ErrorBox::Margin + textWidth + ErrorBox::Margin);
    // The upper row counts as the picture's 32 pixels, because one line of this text is expected
    // to be no taller than that.
    EXPECT_EQ(shortBox.height, ErrorBox::Margin + 32 + ErrorBox::Margin + ErrorBox::ButtonHeight + ErrorBox::Margin);

    const BoxSeen tiny = Show("x", nullptr);
    EXPECT_EQ(tiny.width, ErrorBox::MinimumWidth);

    std::string longText;
    // Ten words of six characters and thirty of seven, spaces included, make 270 characters, meant
    // to be too long for a single line.
    for (int i = 0; i < 40; ++i) longText += "word" + std::to_string(i) + " ";
    const BoxSeen longBox = Show(longText, nullptr);
    // An upper bound and not an exact width, since lines broken between words may end short of the
    // limit.
    EXPECT_LE(longBox.width, ErrorBox::Margin + 32 + ErrorBox::Margin + ErrorBox::MaximumTextWidth + ErrorBox::Margin);
    EXPECT_GT(longBox.height, shortBox.height) << "the long text is on several lines";
}

TEST_F(ErrorBoxTest, IsCentredOverItsOwnerOrTheScreenAndStaysOnIt) {
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &screen), 0) << SDL_GetError();

    const BoxSeen overScreen = Show(CannotCreate, &form);  // the owner is not shown yet
    EXPECT_EQ(overScreen.position.x, screen.x + (screen.w - overScreen.width) / 2);
    EXPECT_EQ(overScreen.position.y, screen.y + (screen.h - overScreen.height) / 2);

    form.Show();
    SDL_SetWindowPosition(form.Window(), 300, 200);
    const BoxSeen overOwner = Show(CannotCreate, &form);
    // 145 is the owner's width and height. The difference is negative for a box larger than its
    // owner: a width of 245 gives 300 + (-100) / 2 = 250. Integer division drops the half of an
    // odd difference towards zero, and the box has to round the same way.
    EXPECT_EQ(overOwner.position.x, 300 + (145 - overOwner.width) / 2);
    EXPECT_EQ(overOwner.position.y, 200 + (145 - overOwner.height) / 2);

    // With the owner in the top left or bottom right corner, plain centring would push a larger
    // box over the edge: one 245 wide would begin 50 pixels left of the screen.
    for (const SDL_Point corner :
         {SDL_Point{screen.x, screen.y}, SDL_Point{screen.x + screen.w - 145, screen.y + screen.h - 145}}) {
        SDL_SetWindowPosition(form.Window(), corner.x, corner.y);
        const BoxSeen atEdge = Show(CannotCreate, &form);
        EXPECT_GE(atEdge.position.x, screen.x);
        EXPECT_GE(atEdge.position.y, screen.y);
        EXPECT_LE(atEdge.position.x + atEdge.width, screen.x + screen.w);
        EXPECT_LE(atEdge.position.y + atEdge.height, screen.y + screen.h);
    }
}

struct CloseCase {
    // Also becomes the last part of the test's name, so it must be unique among the cases and made
    // of letters, digits or underscores.
    const char* name;
    std::function<void(ErrorBox&)> close;
};

// Found by GoogleTest through the type's namespace, so that a failure shows the case's name and
// not its raw bytes.
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

void PushClose(const Form& window) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(window.Window());
    // SDL returns 0 for an event dropped by a filter and a negative number on an error, so
    // anything but 1 means the close was not queued. A failed ASSERT leaves this function alone;
    // the calling test runs on.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushClickOnOk(ErrorBox& box, int dx = 0) {
    const int x = box.Ok.Left + box.Ok.Width / 2 + dx, y = box.Ok.Top + box.Ok.Height / 2;
    PushMouse(box, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
    PushMouse(box, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
}

// The fixture already brings GoogleTest's Test base, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class ErrorBoxCloses : public ErrorBoxTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ErrorBoxCloses, AndTheProgramGoesOn) {
    Show(CannotCreate, &form, GetParam().close, GetParam().name);
    EXPECT_EQ(errorBoxes, 1);
    EXPECT_FALSE(app.Terminated());
}

INSTANTIATE_TEST_SUITE_P(
    EachWay, ErrorBoxCloses,
    ::testing::Values(CloseCase{"Return", [](ErrorBox& box) { PushKey(box, SDL_KEYDOWN, SDLK_RETURN); }},
                      CloseCase{"KeypadEnter", [](ErrorBox& box) { PushKey(box, SDL_KEYDOWN, SDLK_KP_ENTER); }},
                      CloseCase{"Space", [](ErrorBox& box) { PushKey(box, SDL_KEYDOWN, SDLK_SPACE); }},
                      CloseCase{"Escape", [](ErrorBox& box) { PushKey(box, SDL_KEYDOWN, SDLK_ESCAPE); }},
                      CloseCase{"ClickOnOk", [](ErrorBox& box) { PushClickOnOk(box); }},
                      CloseCase{"CloseBox", [](ErrorBox& box) { PushClose(box); }}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// Anything that does not close the box leaves it up; the owner's close box,
// pushed last, then proves it was still up by ending the program.
TEST_F(ErrorBoxTest, OtherInputLeavesTheBoxUpAndNeverReachesTheOwner) {
    form.Show();
    int ownerKeys = 0, ownerPresses = 0;
    form.OnKeyDown = [&](int) { ++ownerKeys; };
    Picture ground;
    const auto white = MakeBmp(145, 145, White);
    // The picture is as large as the form, so the press pushed at (70, 70) below would land on it
    // if it got through.
    ground.LoadBmp(white.data(), white.size());
    ground.OnMouseDown = [&](int, int, int) { ++ownerPresses; };
    form.Add(ground);
    Timer ownerTimer;
    int ownerTicks = 0;
    ownerTimer.Interval = 1;
    ownerTimer.OnTimer = [&] { ++ownerTicks; };
    form.Add(ownerTimer);
    ownerTimer.SetEnabled(true);
    // Longer than the timer's interval of 1 ms, so the timer is already due when the box comes up,
    // and a box that ran its owner's timers would be caught.
    SDL_Delay(5);
    Show(CannotCreate, &form, [&](ErrorBox& box) {
        PushKey(box, SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, true);  // a held key's repeat
        PushKey(box, SDL_KEYDOWN, SDLK_a);
        PushKey(box, SDL_KEYDOWN, SDLK_UP);
        PushMouse(box, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
        PushMouse(box, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 1);
        PushMouse(box, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, box.Ok.Left + 2, box.Ok.Top + 2);
        PushMouse(box, SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, box.Ok.Left + 2, box.Ok.Top + 2);
        PushKey(form, SDL_KEYDOWN, SDLK_RETURN);
        PushMouse(form, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 70, 70);
        PushClose(form);
    });
    // Must be read before the queue is emptied below. Had an earlier event closed the box, the
    // owner's close would still be queued and Terminated still false; emptying the queue first
    // would hide that.
    EXPECT_TRUE(app.Terminated()) << "something before the owner's close box closed the error box";
    EXPECT_EQ(ownerTicks, 0) << "a timer fired while the box was up";
    // Whatever the box left queued would reach the owner now.
    SDL_Event event;
    while (SDL_PollEvent(&event) == 1) {
        app.HandleEvent(event);
    }
    EXPECT_EQ(ownerKeys, 0);
    EXPECT_EQ(ownerPresses, 0);
}

TEST_F(ErrorBoxTest, AQuitRequestEndsTheBoxAndTheProgram) {
    Show(CannotCreate, &form, [](ErrorBox&) { PushQuit(); });
    EXPECT_TRUE(app.Terminated());
    // A program on its way out shows no more windows, and no more boxes.
    form.Show();
    EXPECT_FALSE(form.Shown());
    Show("later", &form);
    // Still 1 from the quit above: the second error brought up no box, yet its message was
    // printed.
    EXPECT_EQ(errorBoxes, 1);
    EXPECT_EQ(printed, "Pellamo: later\n");
}

// An exception from a handler is reported like any other error and the
// program keeps running.
TEST_F(ErrorBoxTest, HandlerExceptionIsReportedAndTheLoopGoesOn) {
    Timer failing;
    int after = 0;
    failing.Interval = 5;
    failing.OnTimer = [&] {
        // Has to come before the throw, which leaves the handler; a timer left running would fail
        // again 5 ms later and spoil the count of one box.
        failing.SetEnabled(false);
        throw std::runtime_error("disk full");
    };
    Timer later;
    // Due well after the failure at 5 ms, so its tick shows that the loop outlived the exception;
    // the same tick then ends the loop.
    later.Interval = 40;
    later.OnTimer = [&] {
        ++after;
        PushQuit();
    };
    form.Add(failing);
    form.Add(later);
    failing.SetEnabled(true);
    later.SetEnabled(true);

    ::testing::internal::CaptureStderr();
    const bool ended = RunUntilQuit(app, form);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ended);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(errorBoxes, 1);
    EXPECT_NE(printed.find("disk full"), std::string::npos) << printed;
}

}  // namespace
}  // namespace pellamo::toolkit::testing
