// A session bus of the test's own (Debian's dbus-daemon, as a desktop session
// starts it), on a socket in a folder the test owns; stopped when this goes.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "tests/support/GameProcess.h"

namespace pellamo::testsupport {

class PrivateSessionBus {
public:
    // Starts the daemon with `environment` and waits for its socket; throws
    // std::runtime_error when it does not come up.
    PrivateSessionBus(const std::filesystem::path& folder, const std::map<std::string, std::string>& environment);
    // For DBUS_SESSION_BUS_ADDRESS.
    std::string Address() const { return "unix:path=" + socket_.string(); }
    // To stop and continue it, as a stalled bus.
    pid_t Pid() const { return daemon_->Pid(); }

private:
    std::filesystem::path socket_;
    std::unique_ptr<GameProcess> daemon_;
};

}  // namespace pellamo::testsupport
