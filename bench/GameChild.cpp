/*
 * Starts the game with fork and exec and ends it again, with the child's process id as the only
 * state. The id is positive from the fork until Running or Stop reaps the child, then -1, so later
 * calls do not signal a number the system may have reused.
 */
#include "GameChild.h"

#include "Args.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace pellamo::bench {

GameLaunch LaunchFromOptions(int argc, char** argv) {
    GameLaunch launch;
    launch.binary = Option(argc, argv, "game");
    launch.workingFolder = Option(argc, argv, "work", ".");
    launch.runtimeFolder = Option(argc, argv, "runtime");
    launch.user = Option(argc, argv, "user");
    return launch;
}

GameChild::GameChild(const GameLaunch& launch) {
    // The child changes folder before exec, so a relative path would miss.
    const std::string binary = std::filesystem::absolute(launch.binary).string();
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // A bench killed half-way must not leave a game behind on the display.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (chdir(launch.workingFolder.c_str()) != 0) _exit(126);
        setenv("XDG_RUNTIME_DIR", launch.runtimeFolder.c_str(), 1);
        // Set after XDG_RUNTIME_DIR, so an entry of that name here wins.
        for (const auto& [name, value] : launch.environment) setenv(name.c_str(), value.c_str(), 1);
        if (!launch.user.empty()) {
            const passwd* user = getpwnam(launch.user.c_str());
            if (user == nullptr) _exit(125);
            setenv("HOME", user->pw_dir, 1);
            // Groups go first and the user id last: once setuid has given up root, the other two
            // calls would be refused.
            if (setgroups(0, nullptr) != 0 || setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0) _exit(125);
        }
        execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

GameChild::~GameChild() { Stop(); }

bool GameChild::Running() {
    if (pid_ <= 0) return false;
    // With WNOHANG waitpid gives 0 while the child runs; its pid means the child has ended and is
    // now reaped.
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
    return pid_ > 0;
}

void GameChild::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    // 200 looks 10 ms apart give the game about two seconds to close by itself before SIGKILL.
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace pellamo::bench
