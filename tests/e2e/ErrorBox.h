// The game's error box as a player meets it: a second top-level window titled
// "Pellamo" over the 145 x 145 game window, with a red stop sign, the message
// and an OK button, while the same message goes to stderr as
// "Pellamo: <message>".
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <X11/Xlib.h>

#include "tests/support/Polling.h"
#include "tests/support/Screenshot.h"
#include "tests/support/XDriver.h"

namespace pellamo::e2e {

// Polls until a window titled "Pellamo" that is not the game window shows
// and has been drawn.
std::optional<Window> WaitForErrorBox(testsupport::XDriver& x, testsupport::Clock::duration timeout);

// Presses Return, which goes to the box without any help, since the box takes
// the keyboard itself, and waits until it is gone.
bool CloseWithReturn(testsupport::XDriver& x, Window box);

// Polls the game's stderr file for "Pellamo: <message>".
bool StderrSays(const std::filesystem::path& stderrFile, const std::string& message);

// What the game says when a record file can be neither written nor created.
std::string CannotCreate(const std::string& fileName);

// How many pixels have the stop sign's red.
int StopRedPixels(const testsupport::Screenshot& box);

// Whether the text, drawn as the box draws it (the labels' font family,
// upright, one line), appears in the screenshot pixel for pixel, black on
// white. The message is read from the screen, not from the game.
bool ShowsText(const testsupport::Screenshot& box, const std::string& text);

// Where the OK button's middle is, in the box's own coordinates.
struct Point {
    int x = 0, y = 0;
};
Point OkButtonMiddle(const testsupport::Rect& boxSize);

inline bool Within(const testsupport::Rect& inner, const testsupport::Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace pellamo::e2e
