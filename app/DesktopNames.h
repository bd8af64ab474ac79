// The names the desktop knows the game by, each as the menu entry
// (packaging/io.github.pellamo.Pellamo.desktop) says it.
#pragma once

namespace pellamo {

// The entry's file name without ".desktop"; the Wayland app id.
inline constexpr const char* DesktopId = "io.github.pellamo.Pellamo";
// StartupWMClass: the X11 window class.
inline constexpr const char* WindowClass = "pellamo";
// Icon: also the icon of the game's stream in the volume mixer.
inline constexpr const char* IconName = "pellamo";
// What the mixer says the game's stream plays.
inline constexpr const char* SoundStreamName = "Pad sounds";

}  // namespace pellamo
