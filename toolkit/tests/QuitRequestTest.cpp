// Whether a quit is queued, asked while a note holds the window's thread: the
// answer follows SDL_QUIT alone, and the queue is left exactly as it was, so
// the event loop still sees the quit and every event before it.
#include <signal.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <SDL.h>

#include "toolkit/events/QuitRequest.h"

namespace pellamo::toolkit::testing {
namespace {

SDL_Event MakeEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_KEYDOWN) event.key.keysym.sym = SDLK_UP;
    return event;
}

// The types of every queued event, oldest first; the queue stays as it was.
std::vector<Uint32> QueuedEventTypes() {
    std::vector<SDL_Event> events(64);
    const int count =
        SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::vector<Uint32> types;
    for (int i = 0; i < count; ++i) types.push_back(events[static_cast<std::size_t>(i)].type);
    return types;
}

struct QueueCase {
    const char* name;
    std::vector<Uint32> pushed;
    bool quit;
};

void PrintTo(const QueueCase& queueCase, std::ostream* out) { *out << queueCase.name; }

const QueueCase QueueCases[] = {
    {"Empty", {}, false},
    {"Quit", {SDL_QUIT}, true},
    {"KeyThenQuit", {SDL_KEYDOWN, SDL_QUIT}, true},
    {"QuitThenKey", {SDL_QUIT, SDL_KEYDOWN}, true},
    {"Key", {SDL_KEYDOWN}, false},
    {"MouseButton", {SDL_MOUSEBUTTONDOWN}, false},
};

// SDL's events alone, as the window has them running; no window, so nothing
// but the test puts events in the queue.
class WithEventQueue : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

class QueuedEvents : public WithEventQueue, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(QueuedEvents, AnswerFollowsTheQuitAndTheQueueStaysAsItWas) {
    for (const Uint32 type : GetParam().pushed) {
        SDL_Event event = MakeEvent(type);
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    EXPECT_EQ(QuitRequested(), GetParam().quit);
    // Asked again, as a note asks every millisecond: the same answer.
    EXPECT_EQ(QuitRequested(), GetParam().quit);
    EXPECT_EQ(QueuedEventTypes(), GetParam().pushed);
}

INSTANTIATE_TEST_SUITE_P(Events, QueuedEvents, ::testing::ValuesIn(QueueCases),
                         [](const auto& info) { return std::string(info.param.name); });

// SIGTERM reaches SDL's handler, which queues SDL_QUIT only when events are
// pumped: nothing but the window's loop would, while a note plays.
TEST_F(WithEventQueue, ASignalSinceTheLastPumpCounts) {
    ASSERT_FALSE(QuitRequested());
    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_TRUE(QuitRequested());
    EXPECT_EQ(QueuedEventTypes(), std::vector<Uint32>{SDL_QUIT});
}

TEST(QuitRequest, NoAnswerWhileSDLsEventsAreNotRunning) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_EVENTS), 0u);
    EXPECT_FALSE(QuitRequested());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_EVENTS), 0u);
}

}  // namespace
}  // namespace pellamo::toolkit::testing
