// A real window manager (openbox, icewm) on a test's X server, for what only a
// window manager shows: the frame it draws, the actions it allows.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace pellamo::e2e {

class WindowManager {
public:
    // Starts the command (the manager and its arguments) and returns once it
    // has taken the screen; throws std::runtime_error when it cannot.
    WindowManager(const std::vector<std::string>& command, const std::string& displayName);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

private:
    void Stop();

    pid_t pid_ = -1;
};

}  // namespace pellamo::e2e
