/*
 * Builds the game launch from the probe's options and a few variables of its own environment.
 * Options left out mostly leave the launch's fields untouched; the working folder becomes the
 * current one instead.
 */
#include "bench/GameOptions.h"

#include <cstdlib>
#include <stdexcept>

#include "bench/Args.h"
#include "tests/support/Nobody.h"

namespace pellamo::bench {

testsupport::GameLaunch LaunchFromOptions(int argc, char** argv) {
    testsupport::GameLaunch launch;
    const std::string binary = Option(argc, argv, "game");
    // The game starts in its own folder, where a relative path would miss.
    if (!binary.empty()) launch.binary = std::filesystem::absolute(binary);
    launch.workingDirectory = Option(argc, argv, "work", ".");
    const std::string runtime = Option(argc, argv, "runtime");
    if (!runtime.empty()) launch.environment["XDG_RUNTIME_DIR"] = runtime;
    const std::string cacheHome = Option(argc, argv, "cache-home");
    if (!cacheHome.empty()) launch.environment["XDG_CACHE_HOME"] = cacheHome;
    for (const char* name : {"DISPLAY", "SDL_AUDIODRIVER"}) {
        // A variable that is unset here gets no entry, rather than an empty value.
        if (const char* value = std::getenv(name)) launch.environment[name] = value;
    }
    const std::string user = Option(argc, argv, "user");
    if (!user.empty()) {
        const auto ids = testsupport::LookUpUser(user);
        // An unknown name stops the probe here, before the launch could go ahead under the probe's
        // own user.
        if (!ids) throw std::runtime_error("no user " + user);
        launch.userId = ids->uid;
        launch.groupId = ids->gid;
        launch.environment["HOME"] = ids->home;
    }
    return launch;
}

}  // namespace pellamo::bench
