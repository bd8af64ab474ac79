// A private X server for one test, so tests never share a screen or a focus.
// It has no font path beyond its built-in font, as on a machine without the
// X core font packages.
#pragma once

#include <sys/types.h>

#include <string>

namespace pellamo::testsupport {

class XvfbSession {
public:
    // Starts Xvfb (320 x 240 unless told) on a free display and returns once it accepts
    // connections. Throws std::runtime_error when it cannot.
    explicit XvfbSession(int width = 320, int height = 240);
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    // ":N", for DISPLAY and XOpenDisplay.
    const std::string& DisplayName() const { return displayName_; }

private:
    void Stop();

    pid_t pid_ = -1;
    std::string displayName_;
};

}  // namespace pellamo::testsupport
