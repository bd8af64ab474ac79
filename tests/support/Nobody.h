// The unprivileged user "nobody", for the cases where the game or a saving
// child must really be refused what root would simply be allowed.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace pellamo::testsupport {

struct UserIds {
    uid_t uid;
    gid_t gid;
    std::string home;
};

// Nothing when there is no such user on this machine.
std::optional<UserIds> LookUpUser(const std::string& name);
inline std::optional<UserIds> NobodyUser() { return LookUpUser("nobody"); }

// For a forked child: drops every group and becomes the user. False on failure.
bool BecomeUser(const UserIds& user);

// Mode 0711: other users may pass through a test's private folder to the
// folders below it, without listing it.
void LetThrough(const std::filesystem::path& parent);

// Hands the file or folder to the user; throws std::runtime_error when it cannot.
void GiveTo(const std::filesystem::path& path, const UserIds& user);

}  // namespace pellamo::testsupport
