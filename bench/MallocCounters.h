// The counters the malloc-counting shim keeps in a file that the driving
// bench program maps too, so it can read them while the game runs.
#pragma once

#include <atomic>
#include <cstdint>

namespace pellamo::bench {

struct MallocCounters {
    std::atomic<std::uint64_t> allocations;  // malloc, calloc, realloc, memalign and friends
    std::atomic<std::uint64_t> bytes;
    // While non-zero, and PELLAMO_MALLOC_TRACE names a file, each allocation's
    // call stack is written there.
    std::atomic<std::uint32_t> tracing;
};

// Names the counters file for the shim; the driver creates it.
inline constexpr const char* MallocCountersVariable = "PELLAMO_MALLOC_COUNTERS";
inline constexpr const char* MallocTraceVariable = "PELLAMO_MALLOC_TRACE";

}  // namespace pellamo::bench
