#include "toolkit/desktop/SessionBus.h"

#include <cstdlib>

#include "toolkit/access/SessionBusAddress.h"

namespace pellamo::toolkit {

void KeepDBusFromLaunchingABus() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if ((address != nullptr && address[0] != '\0') || access::RuntimeBusSocketExists(std::getenv("XDG_RUNTIME_DIR"))) {
        return;
    }
    // Not an address libdbus can connect to, so SDL goes on without the bus,
    // as it would with no libdbus at all.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", access::NoSessionBusAddress, 1);
}

}  // namespace pellamo::toolkit
