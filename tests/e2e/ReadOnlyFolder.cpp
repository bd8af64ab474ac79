/*
 * Makes a folder unwritable by trying up to three ways and keeping the first that a real attempt
 * to create a file confirms. As root it mounts a read-only tmpfs, or failing that sets mode 0555
 * and has the game run as nobody; as another user it only sets mode 0500. The way taken is left in
 * mounted_ or nobody_, which the destructor and Adjust read, so Adjust must be applied to a launch
 * before the game starts.
 */
#include "tests/e2e/ReadOnlyFolder.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pellamo::e2e {

using namespace testsupport;
namespace {

// Whether the user (this process's own when none is given) can create a file
// in the folder; checked in a child so the test process keeps its identity.
bool CanCreateFileAs(const std::filesystem::path& folder, const std::optional<UserIds>& user = std::nullopt) {
    const pid_t child = ::fork();
    // A failed fork counts as writable, so a way that could not be probed is rejected.
    if (child < 0) return true;
    if (child == 0) {
        if (user && !BecomeUser(*user)) ::_exit(2);
        const std::string probe = (folder / "write-probe").string();
        // O_EXCL makes the open succeed only if it creates the file, so the unlink below removes
        // nothing but the probe's own.
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const std::filesystem::path& folder, const std::filesystem::path& runtimeFolder)
    : folder_(folder), runtimeFolder_(runtimeFolder) {
    // The || stops at the first success, so a later way never changes a folder that is already
    // read-only.
    ready_ = TryReadOnlyMount() || TryNobody() || TryPermissionBits();
}

ReadOnlyFolder::~ReadOnlyFolder() {
    // Unmounting comes first: with the tmpfs still on top, the permission change below would reach
    // the mount and not the folder underneath.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    std::error_code ignored;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
}

bool ReadOnlyFolder::TryReadOnlyMount() {
    if (::geteuid() != 0) return false;
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=64k") != 0) {
        description_ = "tmpfs mount refused: " + std::string(std::strerror(errno));
        return false;
    }
    mounted_ = true;
    if (::mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0 || CanCreateFileAs(folder_)) {
        description_ = "read-only remount did not hold";
        ::umount2(folder_.c_str(), MNT_DETACH);
        mounted_ = false;
        return false;
    }
    description_ = "read-only tmpfs";
    return true;
}

bool ReadOnlyFolder::TryNobody() {
    if (::geteuid() != 0) return false;
    const std::optional<UserIds> nobody = NobodyUser();
    if (!nobody) {
        // Appended to the mount's failure, so a skipped test reports both reasons.
        description_ += "; no user nobody";
        return false;
    }
    // nobody must reach the folder through the test's 0700 temp folder.
    std::error_code error;
    LetThrough(folder_.parent_path());
    std::filesystem::permissions(folder_,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                     std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                     std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                 error);
    // The probe runs last and as nobody, because root would write through the 0555 bits and prove
    // nothing.
    if (error || ::chown(runtimeFolder_.c_str(), nobody->uid, nobody->gid) != 0 || CanCreateFileAs(folder_, nobody)) {
        description_ += "; a 0555 folder was still writable for nobody";
        return false;
    }
    nobody_ = nobody;
    description_ = "0555 folder, game run as nobody";
    return true;
}

bool ReadOnlyFolder::TryPermissionBits() {
    if (::geteuid() == 0) return false;
    std::error_code error;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
                                 error);
    if (error || CanCreateFileAs(folder_)) {
        description_ = "a 0500 folder was still writable";
        return false;
    }
    description_ = "0500 folder";
    return true;
}

void ReadOnlyFolder::Adjust(GameLaunch& launch) const {
    if (nobody_) LaunchAs(launch, *nobody_, folder_.parent_path());
}

}  // namespace pellamo::e2e
