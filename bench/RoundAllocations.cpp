// Heap allocations made by the game's handlers while whole rounds are played
// through a host that allocates nothing itself, so every count is the game's.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "NullHost.h"

namespace {
std::atomic<long> allocationCount{0};

void* CountedAllocation(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace pellamo::bench {
namespace {

using testing::NullHost;
using testing::PlayRound;

// Allocations over a won and a lost round at `level`.
long AllocationsAtLevel(int level) {
    GameState state;
    NullHost host;
    const long before = allocationCount.load();
    for (const bool missLast : {false, true}) {
        state.Level = static_cast<std::int16_t>(level);
        PlayRound(state, host, missLast);
    }
    return allocationCount.load() - before;
}

}  // namespace
}  // namespace pellamo::bench

int main() {
    // Proves the counter sees allocations, so a zero below means something.
    const long probeBefore = allocationCount.load();
    int* volatile probe = new int(7);  // volatile: the compiler may not drop the pair
    delete probe;
    if (allocationCount.load() - probeBefore != 1) {
        std::fprintf(stderr, "the allocation counter is not live\n");
        return 1;
    }
    std::printf("handler_allocations_level0 %ld\n", pellamo::bench::AllocationsAtLevel(0));
    std::printf("handler_allocations_level500 %ld\n", pellamo::bench::AllocationsAtLevel(pellamo::MaxLevel));
    return 0;
}
