// A real window manager (openbox) on a test's X server, for what only a
// window manager shows: the frame it draws, the actions it allows.
#pragma once

#include <sys/types.h>

#include <string>

namespace pellamo::e2e {

class WindowManager {
public:
    // Starts openbox and returns once it has taken the screen; throws
    // std::runtime_error when it cannot.
    explicit WindowManager(const std::string& displayName);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

private:
    void stop();

    pid_t pid_ = -1;
};

}  // namespace pellamo::e2e
