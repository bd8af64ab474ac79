// The close box during a sound: a queued SDL_QUIT ends the wait at once and
// stays queued for the window's loop; other events wait untouched.
#include <vector>

#include <gtest/gtest.h>
#include <SDL.h>

#include "sound/PadSounds.h"
#include "sound/tests/AudioTestSupport.h"
#include "sound/tests/PadFileReads.h"

namespace pellamo::sound::testing {
namespace {

// A second: long enough that stopping early is plain in the output.
constexpr TestTone LongTone{40, 44100};
// Ten seconds where a quit must cut the sound short: a busy machine that
// stalls the test for a moment still leaves it far from the sound's end.
constexpr TestTone QuitTone{40, 10 * 44100};

SDL_Event MakeEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_KEYDOWN) event.key.keysym.sym = SDLK_UP;
    return event;
}

// Every event left in the queue, oldest first; the queue stays as it was.
// SDL itself queues SDL_AUDIODEVICEADDED when the audio subsystem starts;
// those are not the test's business.
std::vector<Uint32> QueuedEventTypes() {
    std::vector<SDL_Event> events(64);
    const int count =
        SDL_PeepEvents(events.data(), static_cast<int>(events.size()), SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::vector<Uint32> types;
    for (int i = 0; i < count; ++i) {
        if (events[i].type != SDL_AUDIODEVICEADDED) types.push_back(events[i].type);
    }
    return types;
}

struct QueueCase {
    const char* name;
    std::vector<Uint32> pushed;
    bool cutShort;
};

void PrintTo(const QueueCase& queueCase, std::ostream* out) { *out << queueCase.name; }

std::string PrintQueueCase(const ::testing::TestParamInfo<QueueCase>& info) { return info.param.name; }

const TestTone& ToneFor(const QueueCase& queueCase) { return queueCase.cutShort ? QuitTone : LongTone; }

const QueueCase QueueCases[] = {
    {"Quit", {SDL_QUIT}, true},
    {"KeyThenQuit", {SDL_KEYDOWN, SDL_QUIT}, true},
    {"Key", {SDL_KEYDOWN}, false},
    {"MouseButton", {SDL_MOUSEBUTTONDOWN}, false},
};

// The window has SDL's event queue running before any sound plays.
template <typename Base>
class WithEventQueue : public Base, public ::testing::WithParamInterface<QueueCase> {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        WriteToneFile(FirstPadFile, ToneFor(this->GetParam()));
        for (const Uint32 type : this->GetParam().pushed) {
            SDL_Event event = MakeEvent(type);
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        }
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
};

using QueueDuringSound = WithEventQueue<DiskAudioTest>;

TEST_P(QueueDuringSound, QuitCutsTheSoundShortAndEveryEventStaysQueued) {
    PadSounds sounds;
    sounds.OpenDevice();
    sounds.Play(0);
    const std::vector<Uint32> queued = QueuedEventTypes();
    sounds.CloseDevice();

    EXPECT_EQ(queued, GetParam().pushed);
    std::size_t framesPlayed = 0;
    for (const Segment& segment : OutputSegments()) framesPlayed += segment.frames;
    const TestTone& tone = ToneFor(GetParam());
    if (GetParam().cutShort) {
        EXPECT_LT(framesPlayed, static_cast<std::size_t>(tone.frames / 4));
    } else {
        EXPECT_EQ(framesPlayed, static_cast<std::size_t>(tone.frames));
    }
}

INSTANTIATE_TEST_SUITE_P(Events, QueueDuringSound, ::testing::ValuesIn(QueueCases), PrintQueueCase);

using QueueDuringSilentWait = WithEventQueue<NoAudioDeviceTest>;

// Without a device the wait is a clock, so compare elapsed ticks with the
// sound's length as a ratio: far below for a quit, not below otherwise.
TEST_P(QueueDuringSilentWait, QuitEndsTheWaitAndEveryEventStaysQueued) {
    PadSounds sounds;
    const Uint64 start = SDL_GetTicks64();
    sounds.Play(0);
    const double ratio = double(SDL_GetTicks64() - start) / (1000.0 * ToneFor(GetParam()).frames / 44100);

    EXPECT_FALSE(AudioDeviceIsOpen());
    EXPECT_EQ(QueuedEventTypes(), GetParam().pushed);
    if (GetParam().cutShort) {
        EXPECT_LT(ratio, 0.5);
    } else {
        EXPECT_GE(ratio, 0.95);
    }
}

INSTANTIATE_TEST_SUITE_P(Events, QueueDuringSilentWait, ::testing::ValuesIn(QueueCases), PrintQueueCase);

}  // namespace
}  // namespace pellamo::sound::testing
