/*
 * Picks the session bus's address from two environment variables. SessionBusAddress decides from
 * its arguments alone, while SessionBusAddressHere reads the environment and the file system for
 * it.
 */
#include "toolkit/access/SessionBusAddress.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

namespace pellamo::toolkit::access {

bool RuntimeBusSocketExists(const char* runtimeFolder) {
    if (runtimeFolder == nullptr || runtimeFolder[0] != '/') return false;
    struct stat info = {};
    // stat follows links, so a link to a socket counts too.
    return ::stat((std::string(runtimeFolder) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

std::optional<std::string> SessionBusAddress(const char* environmentAddress, const char* runtimeFolder,
                                             bool socketExists) {
    if (environmentAddress != nullptr && environmentAddress[0] != '\0') {
        // A disabled bus ends the search, even when the runtime folder has a socket.
        if (std::string_view(environmentAddress).starts_with(NoSessionBusAddress)) return std::nullopt;
        return std::string(environmentAddress);
    }
    if (runtimeFolder == nullptr || runtimeFolder[0] != '/' || !socketExists) return std::nullopt;
    // A runtime folder of /run/me gives unix:path=/run/me/bus.
    return "unix:path=" + std::string(runtimeFolder) + "/bus";
}

std::optional<std::string> SessionBusAddressHere() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return SessionBusAddress(std::getenv("DBUS_SESSION_BUS_ADDRESS"), runtime, RuntimeBusSocketExists(runtime));
}

}  // namespace pellamo::toolkit::access
