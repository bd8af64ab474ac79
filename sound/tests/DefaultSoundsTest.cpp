// The default sounds in sound/default/: what make_sounds writes today, and
// fit to be pad sounds.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <SDL.h>

#include "sound/SoundFile.h"
#include "sound/tests/AudioTestSupport.h"

namespace pellamo::sound::testing {
namespace {

namespace fs = std::filesystem;

const fs::path DefaultSounds = PELLAMO_DEFAULT_SOUNDS_DIR;

TEST(DefaultSounds, AreWhatTheGeneratorWrites) {
    const testsupport::TempWorkingFolder folder{"pellamo-sound"};
    // The shell splits the command at spaces, so each path is wrapped in single quotes to stay one
    // argument.
    const std::string command = std::string("'") + PELLAMO_MAKE_SOUNDS + "' '" + folder.Path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (int direction = 0; direction < 4; ++direction) {
        const char* name = SoundFileName(direction);
        // The generator names its files by SoundFileName as well, so one name finds both the fresh
        // file and the stored one.
        const std::vector<std::uint8_t> fresh = SoundFile((folder.Path() / name).c_str()).ReadAll();
        // Two empty results would compare equal, so an empty read has to stop the test before the
        // comparison.
        ASSERT_FALSE(fresh.empty()) << name;
        EXPECT_EQ(fresh, SoundFile((DefaultSounds / name).c_str()).ReadAll()) << name;
    }
}

struct DecodedSound {
    SDL_AudioSpec layout{};
    std::vector<std::int16_t> samples;
};

// A failed load gives back no samples. The bytes are taken as 16-bit whatever the file's format,
// so the samples mean something only once the caller has checked layout.format.
DecodedSound Decode(const fs::path& path) {
    DecodedSound sound;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &sound.layout, &buffer, &length) == nullptr) return sound;
    // The division drops an odd last byte: 5 bytes give 2 samples, and the copy below then takes 4
    // bytes.
    sound.samples.resize(length / sizeof(std::int16_t));
    std::memcpy(sound.samples.data(), buffer, sound.samples.size() * sizeof(std::int16_t));
    SDL_FreeWAV(buffer);
    return sound;
}

// Upward zero crossings per second: the pitch of a plain tone.
double Pitch(const DecodedSound& sound) {
    int crossings = 0;
    // Zero counts as above, so -3, 0, 5 is one crossing, not two.
    for (std::size_t i = 1; i < sound.samples.size(); ++i)
        crossings += sound.samples[i - 1] < 0 && sound.samples[i] >= 0;
    // Crossings divided by the length in seconds: 88 crossings in 8820 samples at 44100 Hz give
    // 440.
    return crossings * double(sound.layout.freq) / double(sound.samples.size());
}

TEST(DefaultSounds, AreShortMonoTonesWithoutClicksAndUpIsTheHighest) {
    double pitches[4] = {};
    for (int direction = 0; direction < 4; ++direction) {
        SCOPED_TRACE(SoundFileName(direction));
        const DecodedSound sound = Decode(DefaultSounds / SoundFileName(direction));
        // Stops here on an empty sound, since front(), back() and the division in Pitch need
        // samples.
        ASSERT_FALSE(sound.samples.empty()) << SDL_GetError();
        EXPECT_EQ(sound.layout.format, AUDIO_S16LSB);
        EXPECT_EQ(sound.layout.channels, 1);
        EXPECT_TRUE(sound.layout.freq == 44100 || sound.layout.freq == 48000);
        // One channel makes samples equal to frames; at 44100 Hz the limits below are 6615 and
        // 15435 samples.
        const double seconds = double(sound.samples.size()) / sound.layout.freq;
        EXPECT_GE(seconds, 0.15);
        EXPECT_LE(seconds, 0.35);
        // Starting and ending at rest is what keeps a sound from clicking.
        EXPECT_LT(std::abs(sound.samples.front()), 100);
        EXPECT_LT(std::abs(sound.samples.back()), 100);
        pitches[direction] = Pitch(sound);
    }
    // Each pair is compared once, with the gap measured against the lower-numbered pad: 400 and
    // 415 fail, as 15 is not above 20.
    for (int a = 0; a < 4; ++a) {
        for (int b = a + 1; b < 4; ++b)
            EXPECT_GT(std::abs(pitches[a] - pitches[b]), 0.05 * pitches[a]) << a << " " << b;
    }
    EXPECT_GT(pitches[0], std::max({pitches[1], pitches[2], pitches[3]}));
}

}  // namespace
}  // namespace pellamo::sound::testing
