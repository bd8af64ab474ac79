// The game's error box as a player meets it: a second top-level window titled
// "Pellamo" beside the 145 x 145 game window, closed with Return, while the
// same message goes to stderr as "Pellamo: <message>".
#pragma once

#include <X11/Xlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "Polling.h"
#include "XDriver.h"

namespace pellamo::e2e {

// Polls until a window titled "Pellamo" that is not the game window shows.
std::optional<Window> waitForErrorBox(XDriver& x, Clock::duration timeout);

// Gives the box the keyboard, presses Return and waits until it is gone.
bool closeWithReturn(XDriver& x, Window box);

// Polls the game's stderr file for "Pellamo: <message>".
bool stderrSays(const std::filesystem::path& stderrFile, const std::string& message);

// What the game says when a record file can be neither written nor created.
std::string cannotCreate(const std::string& fileName);

}  // namespace pellamo::e2e
