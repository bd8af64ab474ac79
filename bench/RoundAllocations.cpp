// Heap allocations made by the game's handlers while whole rounds are played
// through a host that allocates nothing itself, so every count is the game's.
#include <cstdio>
#include <cstdlib>

#include "game/testing/AllocationCounter.h"
#include "game/testing/NullHost.h"

namespace pellamo::bench {
namespace {

using testing::AllocationCount;
using testing::NullHost;
using testing::PlayRound;

// Allocations over a won and a lost round at `level`.
long AllocationsAtLevel(int level) {
    GameState state;
    NullHost host;
    const long before = AllocationCount();
    for (const bool missLast : {false, true}) {
        state.Level = static_cast<std::int16_t>(level);
        PlayRound(state, host, missLast);
    }
    const long allocations = AllocationCount() - before;
    // A round that showed no text did not really play, and its zero would mean nothing.
    if (host.TextBytes() == 0) {
        std::fprintf(stderr, "the rounds at level %d did not play\n", level);
        std::exit(1);
    }
    return allocations;
}

}  // namespace
}  // namespace pellamo::bench

int main() {
    using pellamo::testing::AllocationCount;
    // Proves the counter sees allocations, so a zero below means something.
    const long probeBefore = AllocationCount();
    int* volatile probe = new int(7);  // volatile: the compiler may not drop the pair
    delete probe;
    if (AllocationCount() - probeBefore != 1) {
        std::fprintf(stderr, "the allocation counter is not live\n");
        return 1;
    }
    std::printf("handler_allocations_level0 %ld\n", pellamo::bench::AllocationsAtLevel(0));
    std::printf("handler_allocations_level500 %ld\n", pellamo::bench::AllocationsAtLevel(pellamo::MaxLevel));
    return 0;
}
