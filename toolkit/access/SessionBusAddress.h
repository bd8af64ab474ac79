// Where the session bus is, found the way libdbus would find it but without
// ever launching one: DBUS_SESSION_BUS_ADDRESS, else the runtime folder's
// socket. "disabled:" is what the game sets when there is no session bus
// (desktop/SessionBus.cpp), so accessibility then stays off.
#pragma once

#include <optional>
#include <string>

namespace pellamo::toolkit::access {

// `environmentAddress` and `runtimeFolder` are the variables' values (null
// when unset); `socketExists` says whether "<runtimeFolder>/bus" is a socket.
std::optional<std::string> SessionBusAddress(const char* environmentAddress, const char* runtimeFolder,
                                             bool socketExists);

// The same, read from this process's environment and file system.
std::optional<std::string> SessionBusAddressHere();

}  // namespace pellamo::toolkit::access
