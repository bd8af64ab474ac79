#include "toolkit/desktop/SessionBus.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace pellamo::toolkit {

namespace {

bool SessionBusSocketExists() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/') {
        return false;
    }
    struct stat info = {};
    return ::stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

void KeepDBusFromLaunchingABus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if ((address != nullptr && address[0] != '\0') || SessionBusSocketExists()) {
        return;
    }
    // Not an address libdbus can connect to, so SDL goes on without the bus,
    // as it would with no libdbus at all.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace pellamo::toolkit
