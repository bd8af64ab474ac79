// Without an audio device the game keeps its pace: Play waits as long as the
// sound would have lasted. Elapsed ticks are compared with that length as a
// ratio: never shorter, and not wildly longer on a busy machine.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "AudioTestSupport.h"
#include "FallbackTone.h"
#include "PadSounds.h"

namespace pellamo::sound::testing {
namespace {

struct SilentCase {
    const char* name;
    std::function<void()> makeFile;
    double expectedMilliseconds;
};

void PrintTo(const SilentCase& silentCase, std::ostream* out) { *out << silentCase.name; }

std::string PrintSilentCase(const ::testing::TestParamInfo<SilentCase>& info) { return info.param.name; }

const SilentCase SilentCases[] = {
    // Longer than the fallback tone, so waiting for the wrong one shows.
    {"WaveFile", [] { WriteToneFile("1.wav", {50, 44100 * 2 / 5}); }, 400.0},
    {"MissingFile", [] {}, FallbackToneMilliseconds},
    {"DirectoryNamedLikeTheFile", [] { std::filesystem::create_directory("1.wav"); }, FallbackToneMilliseconds},
};

class SilentPlay : public NoAudioDeviceTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentPlay, WaitsAsLongAsTheSound) {
    GetParam().makeFile();
    PadSounds sounds;
    sounds.OpenDevice();
    ASSERT_TRUE(sounds.Silent());

    const Uint64 start = SDL_GetTicks64();
    sounds.Play(0);
    const double ratio = double(SDL_GetTicks64() - start) / GetParam().expectedMilliseconds;
    EXPECT_GE(ratio, 0.95);
    EXPECT_LE(ratio, 10.0);
}

INSTANTIATE_TEST_SUITE_P(Files, SilentPlay, ::testing::ValuesIn(SilentCases), PrintSilentCase);

TEST_F(NoAudioDeviceTest, PlayWithoutOpenDeviceGoesSilentAndCloseDeviceAllowsAnotherTry) {
    PadSounds sounds;
    EXPECT_FALSE(sounds.Silent());
    sounds.Play(1);
    EXPECT_TRUE(sounds.Silent());
    sounds.CloseDevice();
    EXPECT_FALSE(sounds.Silent());
}

}  // namespace
}  // namespace pellamo::sound::testing
