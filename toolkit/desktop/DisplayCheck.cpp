#include "toolkit/desktop/DisplayCheck.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

namespace pellamo::toolkit {

namespace {

bool ShowsNothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy" || driver == "evdev"; }

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// More descriptors than any connection to a display server takes; a process
// that cannot open this many more has run out.
constexpr int DescriptorsWorthHaving = 8;

// SDL does not say why its drivers failed, and by now it has closed what it
// opened. A process at its limit of open files is the one failure that can be
// seen afterwards: open a few more and see whether the system refuses.
std::optional<std::string> DescriptorShortage() {
    std::vector<int> opened;
    int refusal = 0;
    while (static_cast<int>(opened.size()) < DescriptorsWorthHaving) {
        const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            refusal = errno;
            break;
        }
        opened.push_back(fd);
    }
    for (int fd : opened) ::close(fd);
    if (refusal != EMFILE && refusal != ENFILE) return std::nullopt;
    std::string text = "this process is short of file descriptors: opening more than " + std::to_string(opened.size()) +
                       " fails with \"" + std::strerror(refusal) + "\"";
    rlimit limit{};
    if (refusal == EMFILE && ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        text += " (ulimit -n is " + std::to_string(limit.rlim_cur) + ")";
    }
    return text;
}

// Says what the game tried, so the player can see what to set, and the
// system's refusal where there was one. SDL does not say why a driver failed,
// so no cause is guessed beyond that.
std::string WhyNoDisplay() {
    const std::string x11 = Variable("DISPLAY");
    const std::string wayland = Variable("WAYLAND_DISPLAY");
    if (x11.empty() && wayland.empty()) {
        return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    }
    std::string tried;
    if (!x11.empty()) {
        tried = "the X server at DISPLAY=" + x11;
    }
    if (!wayland.empty()) {
        tried += (tried.empty() ? "" : " and ") + std::string("the Wayland compositor at WAYLAND_DISPLAY=") + wayland;
    }
    tried = "connecting to " + tried + " failed";
    if (const auto shortage = DescriptorShortage()) {
        return tried + ", and " + *shortage;
    }
    return tried;
}

}  // namespace

void RequireDisplay() {
    const char* chosen = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // the hint, or else SDL_VIDEODRIVER
    if (chosen != nullptr && chosen[0] != '\0') {
        return;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || ShowsNothing(driver)) {
        throw std::runtime_error("cannot open a display: " + WhyNoDisplay());
    }
}

}  // namespace pellamo::toolkit
