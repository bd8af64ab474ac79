// Shared by the sound tests: test WAVs, the table of
// broken sound files, and reading what SDL's disk audio driver wrote.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sound/SoundFile.h"
#include "tests/support/SoundServer.h"
#include "tests/support/TempFolder.h"

namespace pellamo::sound::testing {

// A square wave: no sample is zero, so its length can be counted exactly in the
// output, and its half period (in frames) identifies it.
struct TestTone {
    int halfPeriodFrames;
    int frames;
};
std::vector<std::int16_t> SquareWave(const TestTone& tone);
// Writes the tone as a 44100 Hz mono WAV under fileName in the working folder.
void WriteToneFile(const std::string& fileName, const TestTone& tone);
// Writes each pad's file in the working folder with its own tone.
void WritePadTones(const TestTone (&tones)[4]);

// Points the sound room in this process at server, as the game finds it,
// through SDL's driver of that name (empty: SDL's own choice).
void UseServer(const testsupport::SoundServer& server, const char* driver);

// The first pad's (Up's) file, which most cases write or break.
inline const std::string FirstPadFile = SoundFileName(0);

// Ways a sound file can be unusable; each writes (or removes) FirstPadFile.
struct BrokenFileCase {
    const char* name;
    std::function<void()> makeFile;
};
const std::vector<BrokenFileCase>& BrokenFileCases();
void PrintTo(const BrokenFileCase& brokenCase, std::ostream* out);
std::string PrintBrokenFileCase(const ::testing::TestParamInfo<BrokenFileCase>& info);

// A stretch of sound in the output between runs of silence.
struct Segment {
    std::size_t startFrame;
    std::size_t frames;
    std::size_t signChanges;
    // Frames between sign changes: half the period of the tone.
    double HalfPeriod() const { return signChanges == 0 ? 0.0 : double(frames) / double(signChanges + 1); }
};

// The sounds in a server's recording: stretches of loud samples, each ended
// by a quiet run longer than any a resampled square wave has at its sign
// changes. A gap inside a sound (an underrun: the audio thread came back too
// late) splits it, and a sound cut short comes out short.
std::vector<Segment> LoudStretches(const std::vector<std::int16_t>& samples);

// Plays run up to `runs` times, each recorded into a file of its own in
// folder, until one is heard whole (WholeRuns.h). Fails the test when a
// broken run met a calm machine; skips it, saying why, when none did.
void ExpectAWholeRun(int runs, const std::filesystem::path& folder,
                     const std::function<std::string(const std::filesystem::path& recordingFile)>& run);

// The whole of the tone, and nothing cut off: Play returned no earlier than
// the sound's end, since closing the device right after Play stops all output.
void ExpectWholeTone(const Segment& segment, const TestTone& tone);

// Runs the PadSounds under test on SDL's disk driver, writing into a fresh
// working folder. The driver writes through a stdio buffer, so read the output only
// after the device is closed.
class DiskAudioTest : public ::testing::Test {
protected:
    DiskAudioTest();
    // Interleaved stereo samples in the mixer's format.
    std::vector<std::int16_t> ReadOutput() const;
    // The sounds in the left channel, split where 64 or more frames are silent.
    std::vector<Segment> OutputSegments() const;
    bool OutputContainsFallbackTone() const;

    testsupport::TempWorkingFolder folder_{"pellamo-sound"};
    std::filesystem::path outputFile_;
};

// The fixture for silent mode: the audio driver cannot be opened.
class NoAudioDeviceTest : public ::testing::Test {
protected:
    NoAudioDeviceTest();
    testsupport::TempWorkingFolder folder_{"pellamo-sound"};
};

}  // namespace pellamo::sound::testing
