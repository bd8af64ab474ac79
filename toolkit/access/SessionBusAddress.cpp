#include "toolkit/access/SessionBusAddress.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

namespace pellamo::toolkit::access {

std::optional<std::string> SessionBusAddress(const char* environmentAddress, const char* runtimeFolder,
                                             bool socketExists) {
    if (environmentAddress != nullptr && environmentAddress[0] != '\0') {
        if (std::string_view(environmentAddress).starts_with("disabled:")) return std::nullopt;
        return std::string(environmentAddress);
    }
    if (runtimeFolder == nullptr || runtimeFolder[0] != '/' || !socketExists) return std::nullopt;
    return "unix:path=" + std::string(runtimeFolder) + "/bus";
}

std::optional<std::string> SessionBusAddressHere() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    bool socketExists = false;
    if (runtime != nullptr && runtime[0] == '/') {
        struct stat info = {};
        socketExists = ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
    }
    return SessionBusAddress(std::getenv("DBUS_SESSION_BUS_ADDRESS"), runtime, socketExists);
}

}  // namespace pellamo::toolkit::access
