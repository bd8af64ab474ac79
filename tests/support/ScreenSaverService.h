// The desktop's screen saver service as the tests see it: a private session
// bus with the stand-in (screensaver_stand_in/) owning
// org.freedesktop.ScreenSaver, and every call it took, in order.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"
#include "tests/support/PrivateSessionBus.h"

namespace pellamo::testsupport {

class ScreenSaverService {
public:
    // Starts both in folder and waits until the service owns its name;
    // throws std::runtime_error otherwise. With a delay, Inhibit is answered
    // that late, as a busy desktop shell does.
    explicit ScreenSaverService(const std::filesystem::path& folder,
                                std::chrono::milliseconds answerDelay = std::chrono::milliseconds(0));
    std::string BusAddress() const { return bus_->Address(); }
    // "Inhibit <cookie> <application> | <reason>", "UnInhibit <cookie>", or
    // the name of any other method called; with a delay also
    // "Answered <cookie>" as the late answer went out.
    std::vector<std::string> Calls() const;

private:
    std::filesystem::path log_;
    std::unique_ptr<PrivateSessionBus> bus_;
    std::unique_ptr<GameProcess> service_;
};

}  // namespace pellamo::testsupport
