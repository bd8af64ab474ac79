// The names by which the desktop tells the game's window apart and matches it
// to the menu entry, for its icon in the dock, the task switcher and the
// window list. SDL would otherwise take the binary's name for both.
#pragma once

namespace pellamo::toolkit {

// Before SDL's video starts. X11 window managers match the window's class to
// the entry's StartupWMClass; Wayland compositors match the app id to the
// entry's file name without ".desktop". A player's own SDL_VIDEO_X11_WMCLASS
// or SDL_VIDEO_WAYLAND_WMCLASS still wins.
void NameWindowForDesktop(const char* x11Class, const char* waylandAppId);

}  // namespace pellamo::toolkit
