// Reading a small file whole.
#pragma once

#include <unistd.h>

#include <cstddef>

#include "records/InterruptedIo.h"

namespace pellamo::records {

// Reads from `fd` until `size` bytes are in `data` or the file ends; returns
// how many arrived. A read error ends it like the end of the file: what came
// before it is kept.
inline std::size_t ReadUpTo(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    return TransferWhole(size, [&](std::size_t done) { return ::read(fd, bytes + done, size - done); }).bytes;
}

}  // namespace pellamo::records
