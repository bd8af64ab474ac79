// Without an audio device the game keeps its pace: Play waits as long as the
// sound would have lasted. Elapsed ticks are compared with that length as a
// ratio: never shorter, and not wildly longer on a busy machine.
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>
#include <SDL.h>

#include "sound/FallbackTone.h"
#include "sound/PadSounds.h"
#include "sound/tests/AudioTestSupport.h"
#include "sound/tests/PadFileReads.h"

namespace pellamo::sound::testing {
namespace {

struct SilentCase {
    const char* name;
    std::function<void()> makeFile;
    double expectedMilliseconds;
};

void PrintTo(const SilentCase& silentCase, std::ostream* out) { *out << silentCase.name; }

std::string PrintSilentCase(const ::testing::TestParamInfo<SilentCase>& info) { return info.param.name; }

// Longer than the fallback tone, so waiting for the wrong one shows.
void WriteLongTone() { WriteToneFile(FirstPadFile, TestTone{50, 44100 * 2 / 5}); }

const SilentCase SilentCases[] = {
    {"WaveFile", WriteLongTone, 400.0},
    {"MissingFile", [] {}, FallbackToneMilliseconds},
    {"DirectoryNamedLikeTheFile", [] { std::filesystem::create_directory(FirstPadFile); }, FallbackToneMilliseconds},
};

class SilentPlay : public NoAudioDeviceTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentPlay, WaitsAsLongAsTheSound) {
    GetParam().makeFile();
    PadSounds sounds;
    sounds.OpenDevice();
    ASSERT_FALSE(AudioDeviceIsOpen());

    const Uint64 start = SDL_GetTicks64();
    sounds.Play(0);
    const double ratio = double(SDL_GetTicks64() - start) / GetParam().expectedMilliseconds;
    EXPECT_GE(ratio, 0.95);
    EXPECT_LE(ratio, 10.0);
}

INSTANTIATE_TEST_SUITE_P(Files, SilentPlay, ::testing::ValuesIn(SilentCases), PrintSilentCase);

// Once no device could be opened, the sounds stay silent without trying again
// at every note, even when a device would now open, until CloseDevice.
TEST_F(NoAudioDeviceTest, PlayWithoutOpenDeviceGoesSilentAndCloseDeviceAllowsAnotherTry) {
    const std::filesystem::path output = folder_.Path() / "disk-output.raw";
    PadSounds sounds;
    sounds.Play(1);
    EXPECT_FALSE(AudioDeviceIsOpen());

    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    sounds.Play(1);
    EXPECT_FALSE(AudioDeviceIsOpen());
    EXPECT_FALSE(std::filesystem::exists(output));

    sounds.CloseDevice();
    sounds.Play(1);
    EXPECT_TRUE(AudioDeviceIsOpen());
    sounds.CloseDevice();
    EXPECT_TRUE(std::filesystem::exists(output));
}

}  // namespace
}  // namespace pellamo::sound::testing
