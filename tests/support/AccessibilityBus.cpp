/*
 * Builds a private accessibility stack for tests: a session bus, the AT-SPI bus launcher with the
 * daemon it spawns, and the registry. The constructor starts them in that order because each needs
 * an address or name the one before provides, and it throws when a step it checks fails. Queries
 * run as gdbus or python3 child processes that get their buses from Environment() and leave their
 * output in files under the shared temporary folder. The daemons can be frozen and continued by
 * signal, so a test can see how a caller copes with a bus that stays connected but does not
 * answer.
 */
#include "tests/support/AccessibilityBus.h"

#include <signal.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/Polling.h"
#include "tests/support/RunningProcesses.h"

namespace pellamo::testsupport {
namespace {

using namespace std::chrono_literals;

// A file that cannot be opened gives an empty string, so a tool that wrote nothing needs no
// special case.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

AccessibilityBus::AccessibilityBus() : folder_("pellamo-a11y") {
    // The address of the accessibility bus is still empty here, so neither this bus nor the
    // launcher below gets AT_SPI_BUS_ADDRESS.
    session_ = std::make_unique<PrivateSessionBus>(folder_.Path(), Environment());
    sessionDaemon_ = session_->Pid();

    GameLaunch launcher;
    launcher.binary = "/usr/libexec/at-spi-bus-launcher";
    // As a desktop's autostart entry starts it, but with accessibility off.
    launcher.arguments = {"--launch-immediately", "--a11y=0"};
    launcher.workingDirectory = folder_.Path();
    launcher.environment = Environment();
    launcher.stderrFile = folder_ / "launcher.txt";
    launcher_ = std::make_unique<GameProcess>(launcher);
    // Asking for the address before the launcher owns its name would
    // D-Bus-activate a second launcher, so wait for the name first.
    const bool named = PollUntil(
        [&] {
            return Gdbus({"--session", "-d", "org.freedesktop.DBus", "-o", "/org/freedesktop/DBus", "-m",
                          "org.freedesktop.DBus.NameHasOwner", "org.a11y.Bus"})
                       .output.find("true") != std::string::npos;
        },
        LongWait, 50ms);
    if (!named) throw std::runtime_error("the accessibility bus launcher did not come up");
    const ToolRun address =
        Gdbus({"--session", "-d", "org.a11y.Bus", "-o", "/org/a11y/bus", "-m", "org.a11y.Bus.GetAddress"});
    // gdbus prints the reply as a tuple, and the address is what lies between the outer quotes.
    // For ('unix:path=/x',) first is 1 and last is 14, so 12 characters from index 2 are taken. A
    // lone quote makes last equal first and is refused.
    const auto first = address.output.find('\'');
    const auto last = address.output.rfind('\'');
    if (!address.Succeeded() || first == std::string::npos || last <= first) {
        throw std::runtime_error("no accessibility bus address: " + address.output);
    }
    a11yAddress_ = address.output.substr(first + 1, last - first - 1);
    // The daemon is the launcher's child, so it is found by parent. Exactly one must match,
    // because this pid is later stopped and killed.
    const auto daemons = ChildrenNamed(launcher_->Pid(), "dbus-daemon");
    if (daemons.size() != 1) throw std::runtime_error("the accessibility bus's daemon was not found");
    a11yDaemon_ = daemons.front();

    // Has to come after the address is stored: both the registry's environment and the check that
    // it answers use it.
    StartRegistry();
}

AccessibilityBus::~AccessibilityBus() {
    // A stopped daemon cannot die of SIGTERM: let it run again first.
    FreezeAccessibilityBus(false);
    FreezeSessionBus(false);
    FreezeRegistry(false);
    registry_.reset();
    // SIGTERM first: the launcher then stops the accessibility bus it spawned.
    if (launcher_) {
        launcher_->Signal(SIGTERM);
        launcher_->WaitForExit(ShortWait);
        // Signal 0 delivers nothing and only tests whether the pid still exists. The daemon is the
        // launcher's child, not ours, so it is polled rather than waited for.
        if (a11yDaemon_ > 0) PollUntil([&] { return ::kill(a11yDaemon_, 0) != 0; }, ShortWait);
        launcher_.reset();
    }
    if (a11yDaemon_ > 0) ::kill(a11yDaemon_, SIGKILL);
    // The session bus goes last, since the launcher is connected to it.
    session_.reset();
}

void AccessibilityBus::StartRegistry() {
    GameLaunch registry;
    registry.binary = "/usr/libexec/at-spi2-registryd";
    registry.workingDirectory = folder_.Path();
    registry.environment = Environment();
    registry.stderrFile = folder_ / "registry.txt";
    registry_ = std::make_unique<GameProcess>(registry);
    // A running process may not be on the bus yet, so only an answered call counts as started. The
    // call goes to the accessibility bus by address, not to the session bus.
    const bool serving = PollUntil(
        [&] {
            return Gdbus({"-a", a11yAddress_, "-d", "org.a11y.atspi.Registry", "-o", "/org/a11y/atspi/accessible/root",
                          "-m", "org.a11y.atspi.Accessible.GetChildren"})
                .Succeeded();
        },
        LongWait, 50ms);
    if (!serving) throw std::runtime_error("the accessibility registry did not come up");
}

void AccessibilityBus::RestartRegistry() {
    FreezeRegistry(false);
    registry_->Signal(SIGKILL);
    // The old registry must be gone first, or it could answer the readiness check meant for the
    // new one.
    registry_->WaitForExit(ShortWait);
    registry_.reset();
    StartRegistry();
}

void AccessibilityBus::FreezeRegistry(bool frozen) {
    if (registry_) ::kill(registry_->Pid(), frozen ? SIGSTOP : SIGCONT);
}

std::vector<std::string> AccessibilityBus::SessionNamesOf(pid_t pid) const {
    const ToolRun list = Gdbus({"--session", "-d", "org.freedesktop.DBus", "-o", "/org/freedesktop/DBus", "-m",
                                "org.freedesktop.DBus.ListNames"});
    std::vector<std::string> names;
    // Unique bus names start with a colon and well-known ones cannot, so searching for a quote
    // followed by a colon picks out just the unique names. For ':1.7' the name is the four
    // characters up to the closing quote.
    for (std::size_t at = list.output.find("':"); at != std::string::npos; at = list.output.find("':", at + 1)) {
        const std::string name = list.output.substr(at + 1, list.output.find('\'', at + 1) - at - 1);
        const ToolRun owner = Gdbus({"--session", "-d", "org.freedesktop.DBus", "-o", "/org/freedesktop/DBus", "-m",
                                     "org.freedesktop.DBus.GetConnectionUnixProcessID", name});
        // The whole tuple is compared, so pid 42 does not match 421. The list also holds the gdbus
        // connection that asked for it; that one has since closed, its lookup fails and it is
        // skipped.
        if (owner.Succeeded() && owner.output.find("(uint32 " + std::to_string(pid) + ",)") != std::string::npos) {
            names.push_back(name);
        }
    }
    return names;
}

// Cannot go through Gdbus(), which puts "call" in front of its arguments.
ToolRun AccessibilityBus::EmitOnSession(const std::vector<std::string>& arguments) const {
    std::vector<std::string> emit{"emit", "--session"};
    emit.insert(emit.end(), arguments.begin(), arguments.end());
    return Run("/usr/bin/gdbus", emit, ShortWait);
}

std::map<std::string, std::string> AccessibilityBus::Environment() const {
    std::map<std::string, std::string> environment{
        {"XDG_RUNTIME_DIR", folder_.Path().string()},
        {"HOME", folder_.Path().string()},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (folder_ / "bus").string()},
        // The launcher keeps the switch in a gsetting: never the real user's.
        {"GSETTINGS_BACKEND", "memory"},
        {"NO_AT_BRIDGE", "1"},
    };
    if (!a11yAddress_.empty()) environment["AT_SPI_BUS_ADDRESS"] = a11yAddress_;
    return environment;
}

void AccessibilityBus::SetEnabled(bool enabled) {
    // Properties.Set takes a variant, which gdbus writes in angle brackets.
    const ToolRun set =
        Gdbus({"--session", "-d", "org.a11y.Bus", "-o", "/org/a11y/bus", "-m", "org.freedesktop.DBus.Properties.Set",
               "org.a11y.Status", "IsEnabled", enabled ? "<true>" : "<false>"});
    if (!set.Succeeded()) throw std::runtime_error("cannot set org.a11y.Status IsEnabled: " + set.output);
}

ToolRun AccessibilityBus::Run(const std::string& binary, const std::vector<std::string>& arguments,
                              std::chrono::steady_clock::duration timeout) const {
    // Shared by all instances and counted up per run, so each run gets its own output files.
    static int runs = 0;
    const auto output = folder_ / ("tool-" + std::to_string(++runs) + ".txt");
    GameLaunch launch;
    launch.binary = binary;
    launch.arguments = arguments;
    launch.workingDirectory = folder_.Path();
    launch.environment = Environment();
    launch.stdoutFile = output;
    launch.stderrFile = output.string() + ".err";
    ToolRun run;
    {
        GameProcess tool(launch);
        run.status = tool.WaitForExit(timeout);
    }
    // Error output is appended, so the exceptions thrown by callers carry the tool's own message.
    run.output = ReadAll(output) + ReadAll(output.string() + ".err");
    std::filesystem::remove(output);
    std::filesystem::remove(output.string() + ".err");
    return run;
}

ToolRun AccessibilityBus::Gdbus(std::vector<std::string> arguments) const {
    arguments.insert(arguments.begin(), "call");
    return Run("/usr/bin/gdbus", arguments, ShortWait);
}

ToolRun AccessibilityBus::Client(const std::vector<std::string>& arguments,
                                 std::chrono::steady_clock::duration timeout) const {
    std::vector<std::string> withScript{PELLAMO_ATSPI_CLIENT};
    withScript.insert(withScript.end(), arguments.begin(), arguments.end());
    return Run("/usr/bin/python3", withScript, timeout);
}

// Returns while the client still runs. The caller owns the process and its output files, which are
// not removed here as Run() does.
std::unique_ptr<GameProcess> AccessibilityBus::StartClient(const std::vector<std::string>& arguments,
                                                           const std::filesystem::path& output) const {
    GameLaunch launch;
    launch.binary = "/usr/bin/python3";
    launch.arguments = {PELLAMO_ATSPI_CLIENT};
    launch.arguments.insert(launch.arguments.end(), arguments.begin(), arguments.end());
    launch.workingDirectory = folder_.Path();
    launch.environment = Environment();
    launch.stdoutFile = output;
    launch.stderrFile = output.string() + ".err";
    return std::make_unique<GameProcess>(launch);
}

std::vector<pid_t> AccessibilityBus::AccessibilityBusPeers() const {
    const ToolRun run = Client({"peers"}, LongWait);
    if (!run.Succeeded()) throw std::runtime_error("cannot list the accessibility bus's peers: " + run.output);
    std::vector<pid_t> pids;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        // "PID 123" yields 123; other lines are ignored. A pid printed twice is kept twice.
        if (line.starts_with("PID ")) pids.push_back(std::stoi(line.substr(4)));
    }
    return pids;
}

void AccessibilityBus::FreezeAccessibilityBus(bool frozen) {
    // The check matters: kill() with pid 0 would signal the test's own process group.
    if (a11yDaemon_ > 0) ::kill(a11yDaemon_, frozen ? SIGSTOP : SIGCONT);
}

void AccessibilityBus::FreezeSessionBus(bool frozen) {
    if (sessionDaemon_ > 0) ::kill(sessionDaemon_, frozen ? SIGSTOP : SIGCONT);
}

}  // namespace pellamo::testsupport
