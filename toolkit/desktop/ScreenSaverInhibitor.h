// The desktop's screen saver service on the session bus
// (org.freedesktop.ScreenSaver: GNOME's, KDE's, Xfce's), asked without ever
// waiting for it. A busy desktop shell may answer Inhibit after seconds; the
// loop goes on meanwhile, and what was asked for last wins once it answers:
// a hold that is no longer wanted by then is let go at once. The answer is
// awaited as long as the service lives (the bus itself answers should it go
// away), so no cookie is ever lost and no hold outlives the round.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/access/BusConnection.h"
#include "toolkit/access/ConnectionWatches.h"
#include "toolkit/events/LoopSource.h"

namespace pellamo::toolkit {

class ScreenSaverInhibitor final : public LoopSource {
public:
    // `sessionAddress` is nullopt where there is no session bus. Nothing is
    // connected until the first hold.
    explicit ScreenSaverInhibitor(std::optional<std::string> sessionAddress);
    // Lets go of a hold it has, giving the bus a moment to take the message;
    // the connection's end lets go of any other (the services forget the
    // holds of a program that left the bus).
    ~ScreenSaverInhibitor() override;
    ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
    ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

    // Called (from Hold or Dispatch) while a hold is wanted and the desktop
    // turns out to have no such service: something else must hold off the
    // screen saver then.
    std::function<void()> OnNoService;

    void Hold(const std::string& application, const std::string& reason);
    void Release();
    // The service has granted a hold that is still kept.
    bool Holding() const { return cookie_.has_value(); }

    void AddPollFds(std::vector<pollfd>& fds, std::optional<Clock::time_point>& deadline) const override;
    void Dispatch(std::span<const pollfd> fds) override;
    bool Busy() const override { return asking_; }

    // How long the way out waits for the bus to take the last UnInhibit.
    static constexpr std::chrono::milliseconds ExitFlush{200};

private:
    bool Connect();
    void Ask();
    void OnAnswer(DBusMessage& reply);
    void LetGo(std::uint32_t cookie);
    void NoService();

    std::optional<std::string> address_;
    std::string application_;
    std::string reason_;
    bool wanted_ = false;
    bool asking_ = false;
    std::optional<std::uint32_t> cookie_;
    // Before the connection, which must be gone first.
    access::ConnectionWatches watches_;
    std::unique_ptr<access::BusConnection> bus_;
};

}  // namespace pellamo::toolkit
