// Reading a small file whole: retries interrupted and partial reads.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace pellamo::records {

// Reads from `fd` until `size` bytes are in `data` or the file ends; returns
// how many arrived. A read error ends it like the end of the file: what came
// before it is kept.
inline std::size_t ReadUpTo(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    std::size_t count = 0;
    while (count < size) {
        const ssize_t got = ::read(fd, bytes + count, size - count);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        count += static_cast<std::size_t>(got);
    }
    return count;
}

}  // namespace pellamo::records
