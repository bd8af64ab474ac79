// A desktop's accessibility services of the test's own, started as a session
// starts them: a session bus, the accessibility bus launcher (which owns
// org.a11y.Bus and spawns the accessibility bus, a second dbus-daemon) and the
// registry. No X server is needed: the registry and the clients are given the
// bus's address. Everything is stopped, and its folder removed, when this goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TempFolder.h"

namespace pellamo::testsupport {

// What a tool printed and how it ended; nothing when it ran past its time.
struct ToolRun {
    std::optional<ExitStatus> status;
    std::string output;
    bool Succeeded() const { return status && status->exited && status->code == 0; }
};

class AccessibilityBus {
public:
    // Throws std::runtime_error when a part does not come up.
    AccessibilityBus();
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    std::string SessionAddress() const { return session_->Address(); }
    std::string AccessibilityAddress() const { return a11yAddress_; }
    // For a client: both buses and the private runtime folder.
    std::map<std::string, std::string> Environment() const;

    // Sets org.a11y.Status IsEnabled as a screen reader does when it starts.
    void SetEnabled(bool enabled);

    // Runs a program with Environment(), its output kept, killed after `timeout`.
    ToolRun Run(const std::string& binary, const std::vector<std::string>& arguments,
                std::chrono::steady_clock::duration timeout) const;
    // The same for the pyatspi client script (tests/support/atspi_client.py).
    ToolRun Client(const std::vector<std::string>& arguments, std::chrono::steady_clock::duration timeout) const;
    // Starts the client script without waiting; its output goes to `output`.
    std::unique_ptr<GameProcess> StartClient(const std::vector<std::string>& arguments,
                                             const std::filesystem::path& output) const;

    // The processes behind each connection on the accessibility bus.
    std::vector<pid_t> AccessibilityBusPeers() const;

    // Stops or continues a daemon, as a machine under load or a debugger would.
    void FreezeAccessibilityBus(bool frozen);
    void FreezeSessionBus(bool frozen);
    void FreezeRegistry(bool frozen);
    // Kills the registry, as a crash would, and starts a new one, as the
    // accessibility bus does on the next call for it.
    void RestartRegistry();

    // The unique names process `pid` has on the session bus.
    std::vector<std::string> SessionNamesOf(pid_t pid) const;
    // `gdbus emit --session` with these arguments: a signal from a client of
    // the test's, which is not the bus or the launcher.
    ToolRun EmitOnSession(const std::vector<std::string>& arguments) const;

    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    void StartRegistry();
    // One `gdbus call` with the arguments after "call".
    ToolRun Gdbus(std::vector<std::string> arguments) const;

    TempFolder folder_;
    std::unique_ptr<PrivateSessionBus> session_;
    std::unique_ptr<GameProcess> launcher_;
    std::unique_ptr<GameProcess> registry_;
    std::string a11yAddress_;
    pid_t a11yDaemon_ = -1;
    pid_t sessionDaemon_ = -1;
};

}  // namespace pellamo::testsupport
