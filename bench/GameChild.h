// The real game as a child process of a bench program: its own working
// folder and lock folder, and whatever extra environment the bench needs.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace pellamo::bench {

struct GameLaunch {
    std::string binary;
    std::string workingFolder;
    std::string runtimeFolder;  // XDG_RUNTIME_DIR: its own per run, for the single-instance lock
    std::vector<std::pair<std::string, std::string>> environment;
    // Run as this user (needs root), with HOME set to the user's home as a
    // login would; empty: as ourselves.
    std::string user;
};

// --game BIN --work DIR --runtime DIR [--user NAME], as every probe takes them.
GameLaunch LaunchFromOptions(int argc, char** argv);

class GameChild {
public:
    // Forks and execs; throws std::runtime_error when the fork fails. A
    // failed exec shows up as the child ending at once with status 127.
    explicit GameChild(const GameLaunch& launch);
    ~GameChild();  // ends the game if it still runs
    GameChild(const GameChild&) = delete;
    GameChild& operator=(const GameChild&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running();
    void Stop();

private:
    pid_t pid_ = -1;
};

}  // namespace pellamo::bench
