/*
 * Prepares a launch for another user by copying its binary and suppressions files into a folder
 * open to all and pointing the launch at the copies. It edits launch in place, so LSAN_OPTIONS
 * must be set before the call and the GameProcess built after it.
 */
#include "tests/support/LaunchAs.h"

#include <string>

namespace pellamo::testsupport {

void LaunchAs(GameLaunch& launch, const UserIds& user, const std::filesystem::path& reachable) {
    namespace fs = std::filesystem;
    const fs::path copies = reachable / "run-as";
    // A folder left by an earlier call is no error. The mode is set separately, because the umask
    // may have narrowed it.
    fs::create_directory(copies);
    fs::permissions(copies, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    const fs::path binary = copies / launch.binary.filename();
    fs::copy_file(launch.binary, binary, fs::copy_options::overwrite_existing);
    launch.binary = binary;

    // Every suppressions file named must be readable by the user; the build
    // folder may not be (a checkout in root's home).
    const auto options = launch.environment.find("LSAN_OPTIONS");
    if (options != launch.environment.end()) {
        static const std::string Key = "suppressions=";
        std::string& text = options->second;
        for (auto start = text.find(Key); start != std::string::npos; start = text.find(Key, start + Key.size())) {
            const auto pathStart = start + Key.size();
            // In "suppressions=/b/l.supp:exitcode=5" the path runs from 13 up to 22. Without a ':'
            // pathEnd is npos, and the path is the rest of the text.
            const auto pathEnd = text.find(':', pathStart);
            const fs::path suppressions = text.substr(pathStart, pathEnd - pathStart);
            const fs::path copy = copies / suppressions.filename();
            fs::copy_file(suppressions, copy, fs::copy_options::overwrite_existing);
            text.replace(pathStart, pathEnd == std::string::npos ? std::string::npos : pathEnd - pathStart,
                         copy.string());
        }
    }
    launch.userId = user.uid;
    launch.groupId = user.gid;
}

}  // namespace pellamo::testsupport
