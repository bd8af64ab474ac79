// The desktop's screen saver, screen blanking and lock. SDL holds them off for
// as long as a program runs, unless told otherwise, which would leave a
// session unlocked behind a game left open; here they work as without the
// program, except while it asks to hold them off.
#pragma once

struct SDL_Window;

namespace pellamo::toolkit {

// Before SDL's video starts: SDL is to leave the screen saver alone. A
// player's own SDL_VIDEO_ALLOW_SCREENSAVER still wins.
void LeaveScreenSaverAlone();

// Names the program and what it does to the desktop (a session's inhibitor
// list, GNOME's and KDE's power panels), then holds the screen saver off:
// through the session bus where the desktop offers org.freedesktop.ScreenSaver,
// through the X server's screen saver extension otherwise, and through the
// compositor's idle inhibitor under Wayland.
void HoldOffScreenSaver(const char* programName, const char* activity);
// Lets it run again; window is the program's, for its display.
void ReleaseScreenSaver(SDL_Window* window);
bool ScreenSaverHeldOff();

}  // namespace pellamo::toolkit
