// The game, or a program the tests run beside it, as a child process: chosen
// folder and environment, stderr kept in a file.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pellamo::testsupport {

struct GameLaunch {
    std::filesystem::path binary;
    // After the program's name; the game itself takes none.
    std::vector<std::string> arguments;
    std::filesystem::path workingDirectory;
    // Set on top of this process's environment; DISPLAY, XDG_RUNTIME_DIR, XDG_CACHE_HOME,
    // GDK_SCALE and the SDL driver variables are never inherited, so a test only gets
    // what it names. Without XDG_CACHE_HOME, a game run as ourselves with a runtime
    // folder keeps its cache in that folder's "cache".
    std::map<std::string, std::string> environment;
    // Empty: the game writes to our own stderr.
    std::filesystem::path stderrFile;
    // Empty: standard output goes to /dev/null.
    std::filesystem::path stdoutFile;
    // Run as this user instead of ours (needs root); the test's folders must allow it.
    std::optional<uid_t> userId;
    std::optional<gid_t> groupId;
    // As `ulimit -n` would set it, for a game that starts with only stdin,
    // stdout and stderr open (every other descriptor is closed first).
    std::optional<rlim_t> openFileLimit;
    // In a network namespace of its own (needs root), where the uevent
    // messages a test sends it reach no other program (UdevAnnouncement.h).
    // The X server and the buses are reached through their sockets' paths.
    bool privateNetwork = false;
};

struct ExitStatus {
    bool exited = false;  // false: ended by a signal
    int code = 0;         // exit code when exited, else the signal number
    std::string Describe() const;
};

class GameProcess {
public:
    // Forks and execs; throws std::runtime_error when the exec fails.
    explicit GameProcess(const GameLaunch& launch);
    // Kills the game if it still runs, so no test leaves one behind.
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // The exit status once it has ended, or nothing when it still runs at the timeout.
    std::optional<ExitStatus> WaitForExit(std::chrono::steady_clock::duration timeout);
    bool HasExited();
    void Kill();
    // Sends the signal to the game alone, as a desktop or a terminal would.
    void Signal(int number);
    // Whether the game holds the file open right now (read from /proc).
    bool HasOpen(const std::filesystem::path& file) const;

private:
    pid_t pid_ = -1;
    std::optional<ExitStatus> status_;
};

}  // namespace pellamo::testsupport
