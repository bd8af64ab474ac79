// A Wayland desktop on a test's X server: weston with its X11 back end, which
// shows the compositor's output as one X window and gives it a seat, so a
// test can look at Wayland windows and type into them through XTest.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace pellamo::e2e {

class WestonSession {
public:
    // Starts weston on the X display with its socket in runtimeFolder (mode
    // 0700) and returns once clients can connect; throws std::runtime_error
    // when it cannot, with the end of weston's log. Its output is 480 x 360
    // pixels on the X screen, at the given scale. Unless idleSeconds is given,
    // it never goes idle: its idle shell covers the windows with its lock.
    WestonSession(const std::string& xDisplay, const std::filesystem::path& runtimeFolder,
                  const std::filesystem::path& logFile, int scale = 1, int idleSeconds = 0);
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    // The value for WAYLAND_DISPLAY.
    static constexpr const char* SocketName = "pellamo-wayland";

private:
    void Stop();

    pid_t pid_ = -1;
};

}  // namespace pellamo::e2e
