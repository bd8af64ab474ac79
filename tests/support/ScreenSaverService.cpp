#include "tests/support/ScreenSaverService.h"

#include <fstream>
#include <stdexcept>

#include "tests/support/Polling.h"

namespace pellamo::testsupport {

ScreenSaverService::ScreenSaverService(const std::filesystem::path& folder, std::chrono::milliseconds answerDelay)
    : log_(folder / "screensaver-calls.txt") {
    const std::map<std::string, std::string> environment = {{"HOME", folder.string()},
                                                            {"XDG_RUNTIME_DIR", folder.string()}};
    bus_ = std::make_unique<PrivateSessionBus>(folder, environment);
    GameLaunch launch;
    launch.binary = PELLAMO_SCREENSAVER_STAND_IN;
    launch.arguments = {log_.string(), std::to_string(answerDelay.count())};
    launch.workingDirectory = folder;
    launch.environment = environment;
    launch.environment["DBUS_SESSION_BUS_ADDRESS"] = bus_->Address();
    launch.stderrFile = folder / "screensaver-stand-in.txt";
    service_ = std::make_unique<GameProcess>(launch);
    const auto ready = [&] {
        std::ifstream in(log_);
        std::string first;
        return std::getline(in, first) && first == "ready";
    };
    if (!PollUntil([&] { return ready() || service_->HasExited(); }, LongWait) || !ready())
        throw std::runtime_error("the screen saver stand-in did not take its name on the bus");
}

std::vector<std::string> ScreenSaverService::Calls() const {
    // The file is read afresh, so each call returns everything logged so far.
    std::vector<std::string> calls;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) {
        if (line != "ready") calls.push_back(line);
    }
    return calls;
}

}  // namespace pellamo::testsupport
