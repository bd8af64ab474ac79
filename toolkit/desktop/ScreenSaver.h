// The desktop's screen saver, screen blanking and lock. SDL holds them off for
// as long as a program runs, unless told otherwise, which would leave a
// session unlocked behind a game left open; here they work as without the
// program, except while it asks to hold them off.
//
// SDL's own hold asks the desktop's screen saver service first, with a call
// that waits up to 300 ms for the answer on the thread that asks and loses
// the answer after that, so a busy desktop shell would stop the game and keep
// the session unlocked for the rest of its run. The service is asked here
// without waiting (ScreenSaverInhibitor); SDL's hold serves only where the
// desktop has no such service.
#pragma once

#include <optional>
#include <string>

#include "toolkit/desktop/ScreenSaverInhibitor.h"
#include "toolkit/events/LoopSource.h"

struct SDL_Window;

namespace pellamo::toolkit {

// Before SDL's video starts: SDL is to leave the screen saver alone. A
// player's own SDL_VIDEO_ALLOW_SCREENSAVER still wins.
void LeaveScreenSaverAlone();

class ScreenSaver final : public LoopSource {
public:
    // `sessionAddress`: the session bus's, nullopt where there is none.
    explicit ScreenSaver(std::optional<std::string> sessionAddress);
    ~ScreenSaver() override;
    ScreenSaver(const ScreenSaver&) = delete;
    ScreenSaver& operator=(const ScreenSaver&) = delete;

    // Holds the screen saver off, naming the program and what it does to the
    // desktop (a session's inhibitor list, GNOME's and KDE's power panels):
    // through the session bus where the desktop offers
    // org.freedesktop.ScreenSaver, through the X server's screen saver
    // extension on X11 (at once, whatever the service does), and through
    // the compositor's idle inhibitor under Wayland where there is no service.
    // `window` is the program's, for its display.
    void HoldOff(SDL_Window* window, const std::string& programName, const std::string& activity);
    // Lets it run again; `window` as above.
    void Release(SDL_Window* window);
    bool HeldOff() const { return heldOff_; }

    void AddPollFds(std::vector<pollfd>& fds, std::optional<Clock::time_point>& deadline) const override {
        service_.AddPollFds(fds, deadline);
    }
    void Dispatch(std::span<const pollfd> fds) override { service_.Dispatch(fds); }
    bool Busy() const override { return service_.Busy(); }

private:
    void HoldThroughSdl();

    ScreenSaverInhibitor service_;
    bool heldOff_ = false;
    bool x11Held_ = false;
    bool sdlHeld_ = false;
};

}  // namespace pellamo::toolkit
