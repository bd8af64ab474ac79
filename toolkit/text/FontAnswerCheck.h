// Whether an answer fontconfig gave earlier still holds, told without
// fontconfig: its environment is the same and none of the paths its answer
// hangs on has changed. A few dozen stat calls, against the milliseconds
// fontconfig takes to read its configuration.
#pragma once

#include <vector>

#include "toolkit/text/FontCacheEntry.h"

namespace pellamo::toolkit {

// The variables that change where fontconfig looks and what it prefers, as
// they are now.
std::vector<EnvironmentValue> FontconfigEnvironment();

// The paths with their stamps as they are now.
std::vector<WatchedPath> StampsNow(const std::vector<std::string>& paths);

// The environment as recorded and every watched path unchanged. The font's
// own stamp is checked on the file as it is opened.
bool StillCurrent(const FontCacheEntry& entry);

}  // namespace pellamo::toolkit
