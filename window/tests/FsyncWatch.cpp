/*
 * Notes the path behind each descriptor given to fsync in one locked list, then syncs it; FsyncsIn
 * counts a folder's entries in that list.
 */
#include "window/tests/FsyncWatch.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::mutex& SyncedLock() {
    static std::mutex lock;
    return lock;
}

// The path each descriptor named when it was synced, as the kernel tells it.
std::vector<std::filesystem::path>& Synced() {
    static std::vector<std::filesystem::path> synced;
    return synced;
}

}  // namespace

extern "C" int fsync(int fd) {
    std::error_code error;
    const std::filesystem::path named = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    if (!error) {
        const std::lock_guard<std::mutex> hold(SyncedLock());
        Synced().push_back(named);
    }
    // Calling fsync by name here would recurse without end; the raw call still returns -1 and sets
    // errno on failure.
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace pellamo::testing {

int FsyncsIn(const std::filesystem::path& folder) {
    // The kernel's links are absolute and resolved, so a relative or symlinked folder would match
    // nothing.
    const std::filesystem::path wanted = std::filesystem::weakly_canonical(folder);
    const std::lock_guard<std::mutex> hold(SyncedLock());
    int count = 0;
    for (const std::filesystem::path& synced : Synced()) {
        // For /a, syncs of /a and /a/b count, but /a/b/c does not.
        count += synced == wanted || synced.parent_path() == wanted;
    }
    return count;
}

}  // namespace pellamo::testing
