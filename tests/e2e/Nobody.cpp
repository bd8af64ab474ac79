/*
 * Looks up the account the tests drop to, switches a process to it and opens paths to it.
 */
#include "Nobody.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <stdexcept>

namespace pellamo::e2e {

std::optional<UserIds> nobodyUser() {
    const passwd* entry = ::getpwnam("nobody");
    if (entry == nullptr) return std::nullopt;
    return UserIds{entry->pw_uid, entry->pw_gid};
}

bool becomeUser(const UserIds& user) {
    // The user goes last: after setuid gives up root, setgroups and setgid would be refused. A
    // failure partway leaves the earlier steps done.
    return ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0;
}

void letThrough(const std::filesystem::path& parent) {
    namespace fs = std::filesystem;
    fs::permissions(parent, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
}

void giveTo(const std::filesystem::path& path, const UserIds& user) {
    if (::chown(path.c_str(), user.uid, user.gid) != 0)
        throw std::runtime_error("cannot hand " + path.string() + " to uid " + std::to_string(user.uid));
}

}  // namespace pellamo::e2e
