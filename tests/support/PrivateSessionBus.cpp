/*
 * Runs dbus-daemon as a child process and holds the constructor until its socket file exists, so
 * the address can be handed to clients straight afterwards.
 */
#include "tests/support/PrivateSessionBus.h"

#include <stdexcept>

#include "tests/support/Polling.h"

namespace pellamo::testsupport {

PrivateSessionBus::PrivateSessionBus(const std::filesystem::path& folder,
                                     const std::map<std::string, std::string>& environment)
    : socket_(folder / "bus") {
    GameLaunch launch;
    launch.binary = "/usr/bin/dbus-daemon";
    // With --nofork the launched process stays the bus itself, so Pid() names the process to stop
    // and continue.
    launch.arguments = {"--session", "--nofork", "--nopidfile", "--address=" + Address()};
    launch.workingDirectory = folder;
    launch.environment = environment;
    launch.stderrFile = folder / "dbus.txt";
    daemon_ = std::make_unique<GameProcess>(launch);
    if (!PollUntil([&] { return std::filesystem::exists(socket_); }, LongWait))
        throw std::runtime_error("the session bus did not start");
}

}  // namespace pellamo::testsupport
