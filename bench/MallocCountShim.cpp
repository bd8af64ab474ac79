// LD_PRELOAD shim that counts every heap allocation of the process it is
// loaded into, in all threads, into the shared counters file named by
// PELLAMO_MALLOC_COUNTERS. It forwards to glibc's own allocator, so the game
// behaves exactly as without it. It must not allocate itself.
#include <execinfo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include "bench/MallocCounters.h"

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

using pellamo::bench::MallocCounters;

// Counts made before the file is mapped land here and are never read.
MallocCounters startupCounters{};
MallocCounters* counters = &startupCounters;
int traceFd = -1;
// Keeps the stack walk (and any allocation it makes) out of its own trace.
__attribute__((tls_model("initial-exec"))) thread_local bool insideTrace = false;

void Trace() {
    if (traceFd < 0 || counters->tracing.load(std::memory_order_relaxed) == 0 || insideTrace) return;
    insideTrace = true;
    void* frames[16];
    const int depth = backtrace(frames, 16);
    // Frame 0 is this function and frame 1 the allocator entry: skip both.
    if (depth > 2) backtrace_symbols_fd(frames + 2, depth - 2, traceFd);
    static const char separator[] = "--\n";
    [[maybe_unused]] const ssize_t written = write(traceFd, separator, sizeof separator - 1);
    insideTrace = false;
}

void Count(std::size_t bytes) {
    counters->allocations.fetch_add(1, std::memory_order_relaxed);
    counters->bytes.fetch_add(bytes, std::memory_order_relaxed);
    Trace();
}

__attribute__((constructor)) void MapCounters() {
    if (const char* path = std::getenv(pellamo::bench::MallocCountersVariable)) {
        const int fd = open(path, O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            void* shared = mmap(nullptr, sizeof(MallocCounters), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            close(fd);
            if (shared != MAP_FAILED) counters = static_cast<MallocCounters*>(shared);
        }
    }
    if (const char* path = std::getenv(pellamo::bench::MallocTraceVariable)) {
        traceFd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        // The first stack walk loads libgcc and allocates: do it now, not in a round.
        void* frames[4];
        insideTrace = true;
        backtrace(frames, 4);
        insideTrace = false;
    }
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    Count(size);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    Count(count * size);
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) {
    Count(size);
    return __libc_realloc(pointer, size);
}

void free(void* pointer) { __libc_free(pointer); }

void* memalign(std::size_t alignment, std::size_t size) {
    Count(size);
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
    void* pointer = memalign(alignment, size);
    if (pointer == nullptr) return ENOMEM;
    *result = pointer;
    return 0;
}

void* valloc(std::size_t size) { return memalign(static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), size); }

}  // extern "C"
