// Where the session bus is, found the way libdbus would find it but without
// ever launching one: DBUS_SESSION_BUS_ADDRESS, else the runtime folder's
// socket. The game's start (desktop/SessionBus.cpp) and its accessibility
// both ask here, so they agree on whether there is a bus at all.
#pragma once

#include <optional>
#include <string>

namespace pellamo::toolkit::access {

// What the game sets DBUS_SESSION_BUS_ADDRESS to when there is no session
// bus: libdbus fails to connect to it at once, so nothing launches a bus, and
// accessibility stays off.
inline constexpr const char* NoSessionBusAddress = "disabled:";

// Whether "<runtimeFolder>/bus" is a socket; false for a folder that is unset
// or not absolute, which libdbus would not look in either.
bool RuntimeBusSocketExists(const char* runtimeFolder);

// `environmentAddress` and `runtimeFolder` are the variables' values (null
// when unset); `socketExists` says whether "<runtimeFolder>/bus" is a socket.
std::optional<std::string> SessionBusAddress(const char* environmentAddress, const char* runtimeFolder,
                                             bool socketExists);

// The same, read from this process's environment and file system.
std::optional<std::string> SessionBusAddressHere();

}  // namespace pellamo::toolkit::access
