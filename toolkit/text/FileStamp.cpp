/*
 * Turns the result of one stat or fstat call into a FileStamp through the same conversion, so a
 * stamp taken by path equals one taken from an open descriptor while the file stays unchanged.
 */
#include "toolkit/text/FileStamp.h"

#include <sys/stat.h>

namespace pellamo::toolkit {
namespace {

FileStamp FromStat(const struct stat& status) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.type = status.st_mode & S_IFMT;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.size = static_cast<std::uint64_t>(status.st_size);
    // Two seconds and 5 ns become 2000000005.
    stamp.modifiedNanoseconds =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    return stamp;
}

}  // namespace

FileStamp StampOf(const std::string& path) {
    struct stat status = {};
    if (::stat(path.c_str(), &status) != 0) {
        // Any failure gives this stamp, a denied folder as well as a missing path.
        return FileStamp{};
    }
    return FromStat(status);
}

FileStamp StampOfOpen(int fd) {
    struct stat status = {};
    if (::fstat(fd, &status) != 0) {
        return FileStamp{};
    }
    return FromStat(status);
}

}  // namespace pellamo::toolkit
