// The close box during a sound: Play asks the caller's endEarly while it
// waits, and once that says so the sound stops and Play returns, asking no
// more. The window asks there whether the player has quit; without an answer
// of true the sound plays to its end.
#include <functional>

#include <gtest/gtest.h>
#include <SDL.h>

#include "sound/PadSounds.h"
#include "sound/tests/AudioTestSupport.h"
#include "sound/tests/PadFileReads.h"

namespace pellamo::sound::testing {
namespace {

// A second: long enough that stopping early is plain in the output.
constexpr TestTone LongTone{40, 44100};
// Ten seconds where the sound must end early: a busy machine that stalls the
// test for a moment still leaves it far from the sound's end.
constexpr TestTone EndedTone{40, 10 * 44100};

constexpr int Never = -1;

struct EndCase {
    const char* name;
    // Whether Play is given an endEarly at all.
    bool given;
    // How many times it answers false before it answers true; Never for always false.
    int falseAnswers;
};

void PrintTo(const EndCase& endCase, std::ostream* out) { *out << endCase.name; }

std::string PrintEndCase(const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; }

bool EndsEarly(const EndCase& endCase) { return endCase.given && endCase.falseAnswers != Never; }

const TestTone& ToneFor(const EndCase& endCase) { return EndsEarly(endCase) ? EndedTone : LongTone; }

const EndCase EndCases[] = {
    {"NotGiven", false, Never},
    {"AlwaysFalse", true, Never},
    {"TrueAtOnce", true, 0},
    // Some 50 ms into the sound: asked again and again while it plays.
    {"TrueAfterFiftyAsks", true, 50},
};

template <typename Base>
class EndingDuringSound : public Base, public ::testing::WithParamInterface<EndCase> {
protected:
    void SetUp() override { WriteToneFile(FirstPadFile, ToneFor(this->GetParam())); }

    // The endEarly of the case, counting how often it was asked in asks_.
    std::function<bool()> EndEarly() {
        const EndCase& endCase = this->GetParam();
        if (!endCase.given) return {};
        return [this, falseAnswers = endCase.falseAnswers] {
            ++asks_;
            return falseAnswers != Never && asks_ > falseAnswers;
        };
    }

    // Once true, Play returns without asking again.
    void ExpectNoAskAfterTrue() const {
        if (EndsEarly(this->GetParam())) {
            EXPECT_EQ(asks_, this->GetParam().falseAnswers + 1);
        }
    }

    int asks_ = 0;
};

using EndDuringSound = EndingDuringSound<DiskAudioTest>;

TEST_P(EndDuringSound, TrueEndsTheSoundAtOnceAndNothingElseDoes) {
    PadSounds sounds;
    sounds.OpenDevice();
    sounds.Play(0, EndEarly());
    sounds.CloseDevice();

    ExpectNoAskAfterTrue();
    std::size_t framesPlayed = 0;
    for (const Segment& segment : OutputSegments()) framesPlayed += segment.frames;
    const TestTone& tone = ToneFor(GetParam());
    if (EndsEarly(GetParam())) {
        EXPECT_LT(framesPlayed, static_cast<std::size_t>(tone.frames / 4));
    } else {
        EXPECT_EQ(framesPlayed, static_cast<std::size_t>(tone.frames));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, EndDuringSound, ::testing::ValuesIn(EndCases), PrintEndCase);

using EndDuringSilentWait = EndingDuringSound<NoAudioDeviceTest>;

// Without a device the wait is a clock, so compare elapsed ticks with the
// sound's length as a ratio: far below when it ends early, not below otherwise.
TEST_P(EndDuringSilentWait, TrueEndsTheWaitAtOnceAndNothingElseDoes) {
    PadSounds sounds;
    const Uint64 start = SDL_GetTicks64();
    sounds.Play(0, EndEarly());
    const double ratio = double(SDL_GetTicks64() - start) / (1000.0 * ToneFor(GetParam()).frames / 44100);

    EXPECT_FALSE(AudioDeviceIsOpen());
    ExpectNoAskAfterTrue();
    if (EndsEarly(GetParam())) {
        EXPECT_LT(ratio, 0.5);
    } else {
        EXPECT_GE(ratio, 0.95);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, EndDuringSilentWait, ::testing::ValuesIn(EndCases), PrintEndCase);

}  // namespace
}  // namespace pellamo::sound::testing
