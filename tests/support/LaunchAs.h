// Starting the game as another user, for the cases where it must really be
// refused what root would simply be allowed.
#pragma once

#include <filesystem>

#include "tests/support/GameProcess.h"
#include "tests/support/Nobody.h"

namespace pellamo::testsupport {

// Runs the launch as the user. The build tree may be closed to other users (a
// checkout under /root, say), so the game and the LeakSanitizer suppressions it
// reads at exit are copied into a new folder below reachable, which the user
// must be able to enter, and the launch points at the copies.
void LaunchAs(GameLaunch& launch, const UserIds& user, const std::filesystem::path& reachable);

}  // namespace pellamo::testsupport
