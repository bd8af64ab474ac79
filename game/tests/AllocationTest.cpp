// Counts heap allocations while whole rounds are played, through a host
// that itself never allocates: any count above zero is the game's own.
#include <gtest/gtest.h>

#include "game/Tempo.h"
#include "game/testing/AllocationCounter.h"
#include "game/testing/NullHost.h"

namespace pellamo {
namespace {

using testing::AllocationCount;
using testing::NullHost;
using testing::PlayRound;

TEST(AllocationTest, WholeRoundsAllocateNothing) {
    GameState state;
    NullHost host;
    const long before = AllocationCount();
    for (int round = 0; round < 30; ++round) PlayRound(state, host, false);  // climbs, saves Best
    Label6MouseDown(state, host);
    Label6MouseUp(state, host);
    Label7MouseDown(state, host);
    Label7MouseUp(state, host);
    PlayRound(state, host, true);
    state.Level = MaxLevel;
    PlayRound(state, host, false);
    PlayRound(state, host, false);
    const long during = AllocationCount() - before;

    EXPECT_EQ(state.Level, MaxLevel);
    EXPECT_GT(host.TextBytes(), 0);
    EXPECT_EQ(during, 0);
}

// Proves the counter is live, so the zero above means something.
TEST(AllocationTest, CounterSeesAnAllocation) {
    const long before = AllocationCount();
    int* volatile p = new int(7);  // volatile: the compiler may not drop the pair
    const long after = AllocationCount();
    delete p;
    EXPECT_EQ(after - before, 1);
}

}  // namespace
}  // namespace pellamo
