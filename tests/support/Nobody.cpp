/*
 * Looks up a user and gives a process, a folder or a file over to it.
 */
#include "tests/support/Nobody.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <stdexcept>

namespace pellamo::testsupport {

std::optional<UserIds> LookUpUser(const std::string& name) {
    // The record lies in storage a later lookup may overwrite, so its fields are copied out at
    // once.
    const passwd* entry = ::getpwnam(name.c_str());
    if (entry == nullptr) return std::nullopt;
    return UserIds{entry->pw_uid, entry->pw_gid, entry->pw_dir != nullptr ? entry->pw_dir : ""};
}

bool BecomeUser(const UserIds& user) {
    // setuid comes last, since it ends the right to change groups. After false, some steps may
    // already have taken effect.
    return ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0;
}

void LetThrough(const std::filesystem::path& parent) {
    namespace fs = std::filesystem;
    fs::permissions(parent, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
}

void GiveTo(const std::filesystem::path& path, const UserIds& user) {
    if (::chown(path.c_str(), user.uid, user.gid) != 0)
        throw std::runtime_error("cannot hand " + path.string() + " to uid " + std::to_string(user.uid));
}

}  // namespace pellamo::testsupport
