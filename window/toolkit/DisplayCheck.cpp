/*
 * Stops start-up when SDL, left to choose for itself, has no video driver or one that shows
 * nothing, and builds the error text from the display variables. RequireDisplay has to run after
 * SDL video has started, since before that the current driver is null and it throws.
 */
#include "window/toolkit/DisplayCheck.h"

#include <SDL.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pellamo::toolkit {

namespace {

bool ShowsNothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy" || driver == "evdev"; }

// Unset and empty variables both give an empty string.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Says where the game looked, so the player can see what to set.
std::string WhyNoDisplay() {
    const std::string x11 = Variable("DISPLAY");
    const std::string wayland = Variable("WAYLAND_DISPLAY");
    if (x11.empty() && wayland.empty()) {
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    std::string where;
    if (!x11.empty()) {
        where = "DISPLAY=" + x11;
    }
    // With ":0" and "wayland-0" set, this yields "DISPLAY=:0, WAYLAND_DISPLAY=wayland-0"; the
    // comma appears only when both are present.
    if (!wayland.empty()) {
        where += (where.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wayland;
    }
    return "no X server or Wayland compositor answers at " + where;
}

}  // namespace

void RequireDisplay() {
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the hint, or else SDL_VIDEODRIVER
    // An explicit choice is accepted even if it shows nothing, such as "dummy"; an empty value
    // counts as no choice.
    if (chosen != nullptr && chosen[0] != '\0') {
        return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || ShowsNothing(driver)) {
        throw std::runtime_error("cannot open a display: " + WhyNoDisplay());
    }
}

}  // namespace pellamo::toolkit
