// The unprivileged user "nobody", for the cases where the game or a saving
// child must really be refused what root would simply be allowed.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>

#include "GameProcess.h"

namespace pellamo::e2e {

struct UserIds {
    uid_t uid;
    gid_t gid;
};

// Nothing when there is no such user on this machine.
std::optional<UserIds> nobodyUser();

// For a forked child: drops every group and becomes the user. False on failure.
bool becomeUser(const UserIds& user);

// Mode 0711: other users may pass through a test's private folder to the
// folders below it, without listing it.
void letThrough(const std::filesystem::path& parent);

// Hands the file or folder to the user.
void giveTo(const std::filesystem::path& path, const UserIds& user);

// Runs the launch as the user. The build tree may be closed to other users (a
// checkout under /root, say), so the game and the LeakSanitizer suppressions it
// reads at exit are copied into a new folder below reachable, which the user
// must be able to enter, and the launch points at the copies.
void launchAs(GameLaunch& launch, const UserIds& user, const std::filesystem::path& reachable);

}  // namespace pellamo::e2e
