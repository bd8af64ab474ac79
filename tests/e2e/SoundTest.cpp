// What the game sounds like, read from SDL's disk audio driver: every note and
// every answer plays its pad's tone, a missing file plays the fallback tone, and
// played-back notes are separated by at least Timer2 + Timer1 of silence. The
// driver runs a little ahead of real time (GameTest::StartGameWritingAudio), so a
// correct gap reads long, never short, while a gap missing one of the two timers
// (125 ms) still reads well under the bound.
#include <algorithm>
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "sound/FallbackTone.h"
#include "sound/MixerFormat.h"
#include "tests/e2e/DiskAudio.h"
#include "tests/e2e/GameFixture.h"
#include "tests/e2e/WavFile.h"

namespace pellamo::e2e {

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

// At speed 3, Timer2 (lit after the sound) plus Timer1 (rest before the next note).
constexpr double SilenceBetweenNotesSeconds = 0.125 + 0.125;

constexpr int LoudThreshold = 200;
// 10 ms of quiet ends a burst; a tone never dwells near zero that long.
constexpr double QuietToEndSeconds = 0.010;

struct SoundCase {
    const char* name;
    std::optional<Direction> missingFile;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const SoundCase& soundCase, std::ostream* out) { *out << soundCase.name; }

// The notes, except that with a file missing that pad is answered first (right or
// wrong), so its fallback tone is heard whatever the random notes were.
std::vector<Direction> AnswersFor(const std::vector<Direction>& notes, std::optional<Direction> missing) {
    if (missing && notes[0] != *missing) return {*missing};
    return notes;
}

class SoundTest : public GameTest, public ::testing::WithParamInterface<SoundCase> {
protected:
    void WriteSounds(std::optional<Direction> missing) {
        for (Direction direction : AllDirections)
            if (direction != missing)
                WriteToneWav(folder_.Work() / Pad(direction).soundFile,
                             PadToneHz[static_cast<std::size_t>(Index(direction))]);
    }
};

TEST_P(SoundTest, EveryNoteAndAnswerSoundsItsPadWithSilenceBetweenNotes) {
    const SoundCase& soundCase = GetParam();
    WriteSounds(soundCase.missingFile);
    StartGameWritingAudio();
    ASSERT_TRUE(WaitForGameWindow());

    ThePlayer().StartWithKey(XK_Return);
    const Playback playback = Watcher().ReadPlayback(LongWait);
    ASSERT_TRUE(playback.finished);
    ASSERT_EQ(playback.notes.size(), 2u) << Describe(playback.notes);

    const std::vector<Direction> answers = AnswersFor(playback.notes, soundCase.missingFile);
    ASSERT_TRUE(ThePlayer().AnswerAll(answers, Hand::Keys));
    ASSERT_TRUE(WaitForTitle(answers == playback.notes ? "Lv.0 成功" : "Lv.0 失敗")) << "title: " << Title();
    // The audio device closes with the round; only then is the file complete.
    ASSERT_TRUE(PollUntil([&] { return !game_->HasOpen(AudioFile()); }, LongWait)) << "audio device still open";

    const StereoSamples samples = ReadStereoS16(AudioFile());
    ASSERT_TRUE(samples.wholeFrames) << "not whole S16 stereo frames";
    ASSERT_FALSE(samples.left.empty()) << "the disk driver wrote nothing";
    // The mono test tones reach both channels alike; a mono or 8-bit stream read
    // as S16 stereo would not pair up like this.
    EXPECT_EQ(samples.left, samples.right) << "the stream does not read as S16 stereo";

    std::vector<Direction> expected = playback.notes;
    expected.insert(expected.end(), answers.begin(), answers.end());

    // The game mixes at a fixed rate and lets SDL convert for the device, so
    // the disk driver is handed that rate too.
    constexpr double rate = sound::MixerRate;
    const auto bursts = FindToneBursts(samples.left, LoudThreshold, static_cast<std::size_t>(QuietToEndSeconds * rate));
    ASSERT_EQ(bursts.size(), expected.size()) << "heard " << bursts.size() << " sounds for " << Describe(expected);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const double heard = bursts[i].FrequencyHz(rate);
        const double seconds = bursts[i].frameCount / rate;
        SCOPED_TRACE("sound " + std::to_string(i) + " (" + Name(expected[i]) + "): " + std::to_string(heard) +
                     " Hz for " + std::to_string(seconds) + " s");
        if (expected[i] == soundCase.missingFile) {
            EXPECT_TRUE(Within(heard, sound::FallbackToneHertz, 0.05)) << "not the fallback tone";
            EXPECT_TRUE(Within(seconds, sound::FallbackToneMilliseconds / 1000.0, 0.10))
                << "not the fallback tone's length";
        } else {
            EXPECT_TRUE(Within(heard, PadToneHz[static_cast<std::size_t>(Index(expected[i]))], 0.05));
            EXPECT_TRUE(Within(seconds, ToneSeconds, 0.03)) << "not the whole file";
        }
    }

    const auto minimumGap = static_cast<std::size_t>(0.9 * SilenceBetweenNotesSeconds * rate);
    for (std::size_t i = 0; i + 1 < playback.notes.size(); ++i) {
        const std::size_t gap = bursts[i + 1].firstFrame - bursts[i].EndFrame();
        EXPECT_GE(gap, minimumGap) << "silence between notes " << i << " and " << i + 1 << " is " << gap
                                   << " frames at " << rate << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(PadFiles, SoundTest,
                         ::testing::Values(SoundCase{"AllFourFiles", std::nullopt},
                                           SoundCase{"DownFileMissing", Direction::Down}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellamo::e2e
