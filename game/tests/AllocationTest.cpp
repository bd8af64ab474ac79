// Counts heap allocations while whole rounds are played, through a host
// that itself never allocates: any count above zero is the game's own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "GameHost.h"
#include "Round.h"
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

class SilentHost : public GameHost {
public:
    bool enabled[5] = {};
    long texts = 0;
    std::int16_t next = 0;

    void LightPad(int) override {}
    void RestAllPads() override {}
    void ShowRoundScreen() override {}
    void ShowTitleScreen() override {}
    void SetCaption(std::string_view text) override { texts += static_cast<long>(text.size()); }
    void SetLabel(int, std::string_view text) override { texts += static_cast<long>(text.size()); }
    void EnableTimer(int t) override { enabled[t] = true; }
    void DisableTimer(int t) override { enabled[t] = false; }
    void SetTimerInterval(int, int) override {}
    void PlayPadSound(int) override {}
    void SaveBest(std::int16_t) override {}
    void SaveSpeed(std::uint8_t) override {}
    void ReportError(std::string_view) override {}
    void ReseedRandom() override {}
    std::int16_t RandomDirection() override { return next = static_cast<std::int16_t>((next + 1) % 4); }

    void Fire(GameState& s) {
        if (enabled[1]) Timer1Timer(s, *this);
        else if (enabled[2]) Timer2Timer(s, *this);
        else if (enabled[3]) Timer3Timer(s, *this);
        else if (enabled[4]) Timer4Timer(s, *this);
    }
};

void PlayRound(GameState& s, SilentHost& host, bool loseAtEnd) {
    StartRound(s, host);
    while (s.Phase == Listen) host.Fire(s);
    const int notes = s.Level + 2;
    for (int i = 0; i < notes; ++i) {
        const bool wrong = loseAtEnd && i == notes - 1;
        Answer(s, host, wrong ? (s.Sequence[i] + 1) % 4 : s.Sequence[i]);
        host.Fire(s);
    }
}

TEST(AllocationTest, WholeRoundsAllocateNothing) {
    GameState state;
    SilentHost host;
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
    EXPECT_GT(host.texts, 0);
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
