// Counts heap allocations while whole rounds are played, through a host
// that itself never allocates: any count above zero is the game's own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "NullHost.h"
#include "Tempo.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace pellamo {
namespace {

using testing::NullHost;
using testing::PlayRound;

TEST(AllocationTest, WholeRoundsAllocateNothing) {
    GameState state;
    NullHost host;
    const long before = allocations.load();
    for (int round = 0; round < 30; ++round) PlayRound(state, host, false);  // climbs, saves Best
    Label6MouseDown(state, host);
    Label6MouseUp(state, host);
    Label7MouseDown(state, host);
    Label7MouseUp(state, host);
    PlayRound(state, host, true);
    state.Level = MaxLevel;
    PlayRound(state, host, false);
    PlayRound(state, host, false);
    const long during = allocations.load() - before;

    EXPECT_EQ(state.Level, MaxLevel);
    EXPECT_GT(host.TextBytes(), 0);
    EXPECT_EQ(during, 0);
}

// Proves the counter is live, so the zero above means something.
TEST(AllocationTest, CounterSeesAnAllocation) {
    const long before = allocations.load();
    auto* p = new int(7);
    const long after = allocations.load();
    delete p;
    EXPECT_EQ(after - before, 1);
}

}  // namespace
}  // namespace pellamo
