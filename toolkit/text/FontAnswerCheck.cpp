#include "toolkit/text/FontAnswerCheck.h"

#include <cstdlib>

namespace pellamo::toolkit {

std::vector<EnvironmentValue> FontconfigEnvironment() {
    // Its configuration, sysroot and search path; the languages it prefers;
    // and the homes its stock rules take the user's fonts and rules from.
    static constexpr const char* Names[] = {
        "FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG", "LC_ALL", "LC_CTYPE", "LANG", "HOME",
        "XDG_CONFIG_HOME", "XDG_DATA_HOME",   "XDG_CACHE_HOME",
    };
    std::vector<EnvironmentValue> environment;
    for (const char* name : Names) {
        const char* value = std::getenv(name);
        environment.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    return environment;
}

std::vector<WatchedPath> StampsNow(const std::vector<std::string>& paths) {
    std::vector<WatchedPath> stamps;
    stamps.reserve(paths.size());
    for (const std::string& path : paths) {
        stamps.push_back({path, StampOf(path)});
    }
    return stamps;
}

bool StillCurrent(const FontCacheEntry& entry) {
    if (entry.environment != FontconfigEnvironment()) {
        return false;
    }
    for (const WatchedPath& watched : entry.watched) {
        if (StampOf(watched.path) != watched.stamp) {
            return false;
        }
    }
    return true;
}

}  // namespace pellamo::toolkit
