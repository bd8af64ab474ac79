/*
 * Makes the WAV files the sound tests play and measures what came out. Square waves are encoded
 * into the pads' files, whole or damaged in a chosen way. The recorded samples are later split
 * into segments holding a start, a length and a count of sign changes, from which a tone is
 * recognised and checked for completeness. The audio driver is chosen through process-wide
 * environment variables, so that choice has to come before SDL opens its audio.
 */
#include "sound/tests/AudioTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "sound/FallbackTone.h"
#include "sound/MixerFormat.h"
#include "sound/tests/PadFileReads.h"
#include "sound/tools/WaveWriter.h"
#include "tests/support/WholeRuns.h"

namespace pellamo::sound::testing {

namespace fs = std::filesystem;

std::vector<std::int16_t> SquareWave(const TestTone& tone) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(tone.frames));
    // With a half period of 50, frames 0 to 49 are 8000 and 50 to 99 are -8000. The half period
    // must not be 0, and the level must stay above the Loud threshold of LoudStretches.
    for (int i = 0; i < tone.frames; ++i) samples[i] = (i / tone.halfPeriodFrames) % 2 == 0 ? 8000 : -8000;
    return samples;
}

void WriteToneFile(const std::string& fileName, const TestTone& tone) {
    // ASSERT_TRUE leaves only this function, so after a failed write WritePadTones still goes on
    // to the next pad.
    ASSERT_TRUE(WriteBytes(fileName, EncodeMonoWave(SquareWave(tone), 44100)));
}

void WritePadTones(const TestTone (&tones)[4]) {
    for (int direction = 0; direction < 4; ++direction) WriteToneFile(SoundFileName(direction), tones[direction]);
}

void UseServer(const testsupport::SoundServer& server, const char* driver) {
    for (const auto& [name, value] : server.ClientEnvironment()) ::setenv(name.c_str(), value.c_str(), 1);
    // An empty name must unset the variable, because a value left from an earlier test would
    // otherwise still pick the driver.
    if (*driver == '\0') {
        ::unsetenv("SDL_AUDIODRIVER");
    } else {
        ::setenv("SDL_AUDIODRIVER", driver, 1);
    }
}

std::vector<Segment> LoudStretches(const std::vector<std::int16_t>& samples) {
    constexpr int Loud = 2000;
    constexpr std::size_t QuietToEnd = 16;
    std::vector<Segment> stretches;
    // Starting as if a full quiet run had passed makes the first loud sample open a stretch, so
    // back() and the look back below are not reached while there is none.
    std::size_t quiet = QuietToEnd;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) < Loud) {
            ++quiet;
            continue;
        }
        if (quiet >= QuietToEnd) {
            // The index of a sample serves as its frame, so the recording has to be mono.
            stretches.push_back({i, 0, 0});
        } else if ((samples[i] > 0) != (samples[i - quiet - 1] > 0)) {
            // The last loud sample lies just before the quiet run: loud at 10, quiet at 11 to 13
            // and loud at 14 gives 14 - 3 - 1 = 10.
            ++stretches.back().signChanges;
        }
        // The length is renewed at loud samples only, so quiet after the last one is not counted.
        stretches.back().frames = i + 1 - stretches.back().startFrame;
        quiet = 0;
    }
    return stretches;
}

void ExpectAWholeRun(int runs, const std::filesystem::path& folder,
                     const std::function<std::string(const std::filesystem::path& recordingFile)>& run) {
    // Counted across calls of the lambda, so that the runs record into monitor-1.raw,
    // monitor-2.raw and so on.
    int tried = 0;
    const testsupport::WholeRunsResult result =
        testsupport::RunUntilWhole(runs, [&] { return run(folder / ("monitor-" + std::to_string(++tried) + ".raw")); });
    if (result.whole) return;
    if (result.brokenOnACalmMachine) {
        ADD_FAILURE() << runs << " runs in a row, sounds arrived broken or went missing:" << result.report;
    } else {
        // The skip returns from this function only; the calling test's body carries on after it.
        GTEST_SKIP() << "no verdict: " << result.noVerdict << ":" << result.report;
    }
}

namespace {

std::vector<std::uint8_t> ValidWave() { return EncodeMonoWave(SquareWave({50, 4410}), 44100); }

void WriteFirstPad(const std::vector<std::uint8_t>& bytes) { ASSERT_TRUE(WriteBytes(FirstPadFile, bytes)); }

std::vector<std::uint8_t> NoiseBytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    std::uint32_t state = 12345;
    for (auto& byte : bytes) {
        // The fixed seed gives the same noise in each run. Bytes come from bits 16 to 23, as the
        // lowest bits of such a generator repeat after a few steps.
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 16);
    }
    return bytes;
}

// Noise cut into frames behind MPEG audio frame headers: an MP3 decoder
// takes this for music and turns it into loud noise.
std::vector<std::uint8_t> NoiseInMpegFrames() {
    constexpr std::size_t frameBytes = 417;
    std::vector<std::uint8_t> bytes = NoiseBytes(40 * frameBytes);
    for (std::size_t frame = 0; frame < bytes.size(); frame += frameBytes) {
        const std::uint8_t header[] = {0xff, 0xfb, 0x90, 0x64};
        // Headers overwrite noise rather than being inserted, so the size stays a multiple of
        // frameBytes and the last header fits too.
        std::copy(std::begin(header), std::end(header), bytes.begin() + static_cast<std::ptrdiff_t>(frame));
    }
    return bytes;
}

void PutLittleEndian32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Offsets in the 44-byte header that EncodeMonoWave writes.
constexpr std::size_t FormatTagOffset = 20;
constexpr std::size_t DataSizeOffset = 40;

// A square wave of `frames` frames at `rate` frames a second.
void WriteSquarePad(int halfPeriodFrames, int frames, int rate) {
    // 80001 frames at 8000 Hz are one frame past the ten seconds IsPlayableLength allows, while
    // 4000 frames at 7999 Hz last half a second, so there only the rate is refused.
    WriteFirstPad(EncodeMonoWave(SquareWave(TestTone{halfPeriodFrames, frames}), rate));
}

void WriteNineChannelNoise() {
    const WaveLayout nineChannels{1, 9, 44100, 16};
    // 4410 frames of nine 16-bit samples, a tenth of a second, so only the channel count breaks a
    // bound.
    WriteFirstPad(EncodeWave(nineChannels, NoiseBytes(9 * 2 * 4410)));
}

}  // namespace

const std::vector<BrokenFileCase>& BrokenFileCases() {
    static const std::vector<BrokenFileCase> cases = {
        {"Missing", [] {}},
        {"Empty", [] { WriteFirstPad({}); }},
        {"TruncatedHeader",
         [] {
             auto bytes = ValidWave();
             // Ends the file 10 bytes into the 16-byte format chunk, so ReadWaveShape finds no
             // usable format.
             bytes.resize(30);
             WriteFirstPad(bytes);
         }},
        {"Garbage", [] { WriteFirstPad(NoiseBytes(5000)); }},
        {"GarbageInMpegFrames", [] { WriteFirstPad(NoiseInMpegFrames()); }},
        {"GarbageAfterRiffHeader",
         [] {
             auto bytes = ValidWave();
             const auto noise = NoiseBytes(5000);
             // Keeps just the RIFF and WAVE marks, so the file passes IsRiffWave and the noise is
             // read as chunks.
             bytes.resize(12);
             bytes.insert(bytes.end(), noise.begin(), noise.end());
             WriteFirstPad(bytes);
         }},
        {"DataSizeBeyondTheFile",
         [] {
             auto bytes = ValidWave();
             // The file holds 8820 data bytes, so FindChunks marks the shape truncated and
             // IsPlayableShape refuses it.
             PutLittleEndian32(bytes, DataSizeOffset, 0x7ffffff0u);
             WriteFirstPad(bytes);
         }},
        {"NoSamples", [] { WriteFirstPad(EncodeMonoWave({}, 44100)); }},
        {"UnknownFormatTag",
         [] {
             auto bytes = ValidWave();
             // The tag becomes 0x1234, for which DecodingOf gives no frames and hence a decoded
             // size of 0.
             bytes[FormatTagOffset] = 0x34;
             bytes[FormatTagOffset + 1] = 0x12;
             WriteFirstPad(bytes);
         }},
        {"DirectoryNamedLikeTheFile", [] { fs::create_directory(FirstPadFile); }},
        // Files SDL would decode, but which would play for 40 minutes or take
        // gigabytes to convert: the game refuses them before decoding.
        {"RateOfOneHertz", [] { WriteSquarePad(1, 2400, 1); }},
        {"RateJustUnderEightKilohertz", [] { WriteSquarePad(20, 4000, 7999); }},
        {"RateOverTheMaximum", [] { WriteSquarePad(200, 4000, 192001); }},
        {"NineChannels", WriteNineChannelNoise},
        {"LongerThanTenSeconds", [] { WriteSquarePad(4, 8000 * 10 + 1, 8000); }},
    };
    return cases;
}

void PrintTo(const BrokenFileCase& brokenCase, std::ostream* out) { *out << brokenCase.name; }

// GoogleTest builds test names from this, so case names must be unique and hold only letters,
// digits and underscores.
std::string PrintBrokenFileCase(const ::testing::TestParamInfo<BrokenFileCase>& info) { return info.param.name; }

void ExpectWholeTone(const Segment& segment, const TestTone& tone) {
    EXPECT_EQ(segment.frames, static_cast<std::size_t>(tone.frames));
    // The tolerance covers a last half period cut short: 4410 frames at 50 have 88 sign changes,
    // giving 4410 / 89, about 49.6.
    EXPECT_NEAR(segment.HalfPeriod(), tone.halfPeriodFrames, 1.0);
}

DiskAudioTest::DiskAudioTest() : outputFile_(folder_.Path() / "disk-output.raw") {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", outputFile_.c_str(), 1);
}

std::vector<std::int16_t> DiskAudioTest::ReadOutput() const {
    // The driver writes through a stdio buffer, which only closing the device flushes.
    EXPECT_TRUE(AudioDeviceCloses()) << "the audio device is still open";
    std::ifstream file(outputFile_, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The division drops an odd last byte; a file that cannot be opened gives no samples.
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(samples.size() * sizeof(std::int16_t)),
              reinterpret_cast<char*>(samples.data()));
    return samples;
}

std::vector<Segment> DiskAudioTest::OutputSegments() const {
    constexpr std::size_t silentGap = 64;
    const std::vector<std::int16_t> samples = ReadOutput();
    std::vector<Segment> segments;
    std::size_t lastSound = 0;
    int lastSign = 0;
    for (std::size_t frame = 0; frame * MixerChannels < samples.size(); ++frame) {
        const std::int16_t left = samples[frame * MixerChannels];
        if (left == 0) continue;
        const int sign = left > 0 ? 1 : -1;
        // Frames 100 and 165 have 64 silent ones between them and differ by 65, so they split; one
        // silent frame fewer keeps the sound whole.
        if (segments.empty() || frame - lastSound > silentGap) {
            segments.push_back({frame, 0, 0});
        } else if (sign != lastSign) {
            ++segments.back().signChanges;
        }
        segments.back().frames = frame - segments.back().startFrame + 1;
        lastSound = frame;
        lastSign = sign;
    }
    return segments;
}

bool DiskAudioTest::OutputContainsFallbackTone() const {
    const std::vector<std::int16_t> samples = ReadOutput();
    const std::vector<std::int16_t>& tone = FallbackTone();
    // The tone must appear sample for sample, so one that was scaled, mixed with another sound or
    // interrupted does not count.
    return std::search(samples.begin(), samples.end(), tone.begin(), tone.end()) != samples.end();
}

// SDL has no driver of this name, so initialising its audio fails on machines with a working
// device as well.
NoAudioDeviceTest::NoAudioDeviceTest() { ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1); }

}  // namespace pellamo::sound::testing
