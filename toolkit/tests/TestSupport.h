// Helpers shared by the toolkit tests: an application with a 145x145 form,
// BMPs made in memory, pixel read-back and synthetic SDL input.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <SDL.h>

#include "tests/support/Colour.h"
#include "toolkit/forms/Application.h"
#include "toolkit/forms/Form.h"

namespace pellamo::toolkit::testing {

// Pixels are read in the tests' colour type; labels are drawn in the
// toolkit's own ink, black, unless a program picks another.
using testsupport::Rgb;
inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb Ink{0, 0, 0};

// A w x h BMP whose left half is `left` and right half `right`.
std::vector<unsigned char> MakeBmp(int w, int h, Rgb left, Rgb right);
inline std::vector<unsigned char> MakeBmp(int w, int h, Rgb fill) { return MakeBmp(w, h, fill, fill); }

// Every pixel of the form's client area, read back after a repaint.
class Snapshot {
public:
    explicit Snapshot(const Form& form);
    Rgb At(int x, int y) const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The smallest rectangle holding every pixel that is not white, if any.
    std::optional<SDL_Rect> InkBounds() const;
    int Count(Rgb colour) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<Uint32> pixels_;
};

void PushMouse(const Form& form, Uint32 type, int button, int x, int y, int clicks = 1);
void PushKey(const Form& form, Uint32 type, SDL_Keycode key, Uint16 modifiers = KMOD_NONE, bool repeat = false);
void PushQuit();

// Handles every event already queued as the loop does, then repaints the form
// if that changed it, without waiting; stops once the program is asked to end.
void HandleQueuedEvents(Application& app, Form& form);

// Runs the loop with the form as main form; a safety timer ends it after a
// few seconds so a faulty loop fails the test instead of hanging it.
// Returns false if the safety timer had to end it.
bool RunUntilQuit(Application& app, Form& form, int safetyMs = 5000);

// How long an error box may stay up after the events meant to close it.
inline constexpr std::chrono::seconds ErrorBoxDeadline{10};

// Hands each error box, once it shows, to `whileUp`, which reads it and makes
// the events that close it (`closedBy` says which, for the failure message).
// A box still up ErrorBoxDeadline later is ended with a quit request and the
// test fails, so a box that stops closing fails a test instead of hanging it.
void OnEachErrorBox(Application& app, std::function<void(ErrorBox&)> whileUp, std::string closedBy);

// Closes every error box with Escape as soon as it shows, so that no test
// waits for a player; counts the boxes.
void CloseErrorBoxesAtOnce(Application& app, int* shown = nullptr);

class ToolkitTest : public ::testing::Test {
protected:
    ToolkitTest() { CloseErrorBoxesAtOnce(app, &errorBoxes); }

    Application app;
    Form form{app, 145, 145, "Pellamo test"};
    int errorBoxes = 0;
};

}  // namespace pellamo::toolkit::testing
