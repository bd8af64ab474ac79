/*
 * Collects the desktop's scale hints as raw text and measures the area a window may use, leaving
 * parsing and choice to others. An absent source leaves its hint unset instead of failing. The
 * window is needed to reach the X display and to tell which monitor counts.
 */
#include "toolkit/desktop/DesktopScale.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include "toolkit/desktop/X11Window.h"

namespace pellamo::toolkit {
namespace {

std::optional<std::string> XftDpi(SDL_Window* window) {
    const X11Window x11 = X11WindowOf(window);
    if (!x11) return std::nullopt;
    // The copy of RESOURCE_MANAGER that Xlib took when SDL connected.
    const char* resources = XResourceManagerString(x11.display);
    if (resources == nullptr) {
        return std::nullopt;
    }
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (database == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> dpi;
    char* type = nullptr;
    XrmValue value{0, nullptr};
    // Looked up the way Xft does, so "*dpi:" and "Xft.dpi:" both count.
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
        // The text belongs to the database, so it is copied before XrmDestroyDatabase; strnlen
        // keeps the terminating zero, which the size may count, out of the string.
        dpi.emplace(value.addr, strnlen(value.addr, value.size));
    }
    XrmDestroyDatabase(database);
    return dpi;
}

}  // namespace

DesktopScaleHints ReadDesktopScaleHints(SDL_Window* window) {
    DesktopScaleHints hints;
    if (const char* gdkScale = std::getenv("GDK_SCALE")) {
        hints.gdkScale.emplace(gdkScale);
    }
    hints.xftDpi = XftDpi(window);
    return hints;
}

bool ScaledByCompositor() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::string_view(driver) == "wayland";
}

SDL_Rect UsableBounds(SDL_Window* window) {
    int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
    if (display < 0) {
        display = 0;
    }
    SDL_Rect bounds{0, 0, 0, 0};
    // Falls back to the full bounds when the usable ones fail or are empty. Should that fail too,
    // the size can stay zero, which FittingScale treats as unknown.
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
        SDL_GetDisplayBounds(display, &bounds);
    }
    return bounds;
}

}  // namespace pellamo::toolkit
