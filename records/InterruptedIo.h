// Reads and writes that a signal may interrupt before they moved anything, or
// cut short after they moved part: one place that retries them, for every
// room and test that talks to file descriptors.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>

namespace pellamo::records {

// Makes the system call `call` again for as long as a signal interrupts it
// (-1 with EINTR); returns what the last one returned.
template <typename Call>
auto RetryInterrupted(Call call) {
    for (;;) {
        const auto result = call();
        if (!(result < 0 && errno == EINTR)) return result;
    }
}

struct Transferred {
    std::size_t bytes = 0;  // moved before the end or an error
    bool failed = false;    // a call failed, other than by an interruption
};

// Moves `size` bytes in as many calls as it takes: `step(done)` moves bytes
// from offset `done` on and returns what read, write, pread or pwrite
// returned. Stops early where a call moves nothing (the end of the file, or a
// disk that takes no more) or fails.
template <typename Step>
Transferred TransferWhole(std::size_t size, Step step) {
    Transferred result;
    while (result.bytes < size) {
        const ssize_t moved = RetryInterrupted([&] { return step(result.bytes); });
        if (moved < 0) result.failed = true;
        if (moved <= 0) break;
        result.bytes += static_cast<std::size_t>(moved);
    }
    return result;
}

}  // namespace pellamo::records
