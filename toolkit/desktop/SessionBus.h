// SDL talks to the desktop's session bus (screen saver, input method). Where
// there is none, libdbus would start one of its own with
// `dbus-launch --autolaunch`: its daemon outlives the game, and for a user
// without a writable home dbus-launch also waits 3 s before it answers.
#pragma once

namespace pellamo::toolkit {

// Call before SDL starts. When no session bus is known (no
// DBUS_SESSION_BUS_ADDRESS and no socket at $XDG_RUNTIME_DIR/bus, the two
// places libdbus looks), points DBUS_SESSION_BUS_ADDRESS at an address that
// fails at once, so nothing is launched. A real session's bus is untouched.
void KeepDBusFromLaunchingABus();

}  // namespace pellamo::toolkit
