// Unusable pad sound files in the real game's folder: every note and every
// answer still sounds, as the fallback tone, nothing crashes, and the round
// keeps its pace to the end. The sound is read from SDL's disk audio driver.
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "sound/FallbackTone.h"
#include "sound/MixerFormat.h"
#include "tests/e2e/DiskAudio.h"
#include "tests/e2e/WavFile.h"
#include "tests/hardening/BadSoundFiles.h"
#include "tests/hardening/HardeningFixture.h"

namespace pellamo::hardening {

using namespace testsupport;
namespace {

using namespace e2e;

struct BadSoundCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> makeFile;  // run for each of the four pads
    // The files are good at first and are removed once the first note lights,
    // so that note may still sound its file.
    bool removedAfterFirstNote = false;
};

void PrintTo(const BadSoundCase& soundCase, std::ostream* out) { *out << soundCase.name; }

constexpr double GoodToneHz = 800.0;
constexpr double FallbackSeconds = sound::FallbackToneMilliseconds / 1000.0;
constexpr int LoudThreshold = 200;
// 10 ms of quiet ends a burst; no tone here dwells near zero that long.
constexpr double QuietToEndSeconds = 0.010;

class BadSoundFiles : public HardeningGameTest, public ::testing::WithParamInterface<BadSoundCase> {
protected:
    void ForEachPadFile(const std::function<void(const std::filesystem::path&)>& action) const {
        for (Direction direction : AllDirections) action(folder_.Work() / Pad(direction).soundFile);
    }
};

TEST_P(BadSoundFiles, EveryNoteAndAnswerSoundsTheFallbackTone) {
    const BadSoundCase& soundCase = GetParam();
    ForEachPadFile(soundCase.makeFile);
    StartGameWritingAudio();
    ASSERT_TRUE(WaitForGameWindow());

    Watcher().TakeNotes();
    ThePlayer().StartWithKey(XK_Return);
    if (soundCase.removedAfterFirstNote) {
        ASSERT_TRUE(Watcher().WaitUntil(
            [](const PadFrame& frame) {
                return std::any_of(AllDirections.begin(), AllDirections.end(),
                                   [&](Direction direction) { return frame.Lit(direction); });
            },
            LongWait));
        ForEachPadFile([](const std::filesystem::path& file) { std::filesystem::remove(file); });
    }
    const Playback playback = Watcher().ReadPlayback(LongWait);
    ASSERT_TRUE(playback.finished) << "the round never reached PLAY; notes: " << Describe(playback.notes);
    ASSERT_EQ(playback.notes.size(), 2u) << Describe(playback.notes);
    ASSERT_TRUE(ThePlayer().AnswerAll(playback.notes, Hand::Keys));
    ASSERT_TRUE(WaitForTitle("Lv.0 成功")) << "title: " << Title();
    // The audio device closes with the round; only then is the file complete.
    ASSERT_TRUE(PollUntil([&] { return !game_->HasOpen(AudioFile()); }, LongWait)) << "audio device still open";
    EXPECT_FALSE(game_->HasExited());

    const StereoSamples samples = ReadStereoS16(AudioFile());
    ASSERT_TRUE(samples.wholeFrames) << "not whole S16 stereo frames";
    // The game mixes at a fixed rate and lets SDL convert for the device, so
    // the disk driver is handed that rate too.
    constexpr double rate = sound::MixerRate;
    const auto bursts = FindToneBursts(samples.left, LoudThreshold, static_cast<std::size_t>(QuietToEndSeconds * rate));
    const std::size_t expectedSounds = playback.notes.size() * 2;  // each note, then its answer
    ASSERT_EQ(bursts.size(), expectedSounds) << "heard " << bursts.size() << " sounds";

    for (std::size_t i = 0; i < bursts.size(); ++i) {
        const double heardHz = bursts[i].FrequencyHz(rate);
        const double seconds = bursts[i].frameCount / rate;
        SCOPED_TRACE("sound " + std::to_string(i) + ": " + std::to_string(heardHz) + " Hz for " +
                     std::to_string(seconds) + " s");
        if (i == 0 && soundCase.removedAfterFirstNote && Within(heardHz, GoodToneHz, 0.05)) continue;
        EXPECT_TRUE(Within(heardHz, sound::FallbackToneHertz, 0.05)) << "not the fallback tone";
        EXPECT_TRUE(Within(seconds, FallbackSeconds, 0.10)) << "not the fallback tone's length";
    }
}

INSTANTIATE_TEST_SUITE_P(
    PadFiles, BadSoundFiles,
    ::testing::Values(BadSoundCase{"Empty", WriteEmptyFile}, BadSoundCase{"Truncated", WriteTruncatedWave},
                      BadSoundCase{"Garbage", WriteGarbage}, BadSoundCase{"HugeDeclaredSize", WriteHugeDeclaredSize},
                      BadSoundCase{"UnsupportedEncoding", WriteUnsupportedEncoding},
                      BadSoundCase{"ZeroChannelsAndRate", WriteZeroChannelsAndRate},
                      BadSoundCase{"Folder", MakeFolderInstead}, BadSoundCase{"OneHertzRate", WriteOneHertzRate},
                      BadSoundCase{"NineChannels", WriteNineChannels},
                      BadSoundCase{"LongerThanTenSeconds", WriteLongerThanTenSeconds},
                      BadSoundCase{"RemovedBetweenPlays",
                                   [](const std::filesystem::path& file) { WriteToneWav(file, GoodToneHz); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellamo::hardening
