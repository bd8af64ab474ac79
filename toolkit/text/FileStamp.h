// What tells a file or folder apart from the one that stood at its path
// before: a file replaced, grown, edited or retouched shows a new stamp. One
// stat call, so that checking a few dozen paths costs far less than asking
// fontconfig again.
#pragma once

#include <cstdint>
#include <string>

namespace pellamo::toolkit {

struct FileStamp {
    // A missing path has a stamp too, so that one appearing later counts as
    // a change (a user's font folder made after the answer was kept).
    bool exists = false;
    std::uint32_t type = 0;  // the S_IFMT bits: a folder in place of a file differs
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNanoseconds = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of what the path names, following symbolic links, so that a
// link pointed at another file shows a new stamp.
FileStamp StampOf(const std::string& path);
// The stamp of an open file, for checking the very file that was opened.
FileStamp StampOfOpen(int fd);

}  // namespace pellamo::toolkit
