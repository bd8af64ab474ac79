// Writes the default pad sounds 1.wav ... 4.wav into the folder given on the
// command line. The output is byte-for-byte reproducible; sound/default/ holds
// a copy that a test compares with a fresh run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <vector>

#include "sound/SoundFile.h"
#include "sound/tools/WaveWriter.h"

namespace {

using pellamo::sound::EncodeMonoWave;
using pellamo::sound::SoundFileName;
using pellamo::sound::WriteBytes;

constexpr int SampleRate = 44100;
constexpr int NoteFrames = SampleRate / 4;
constexpr int FadeInFrames = SampleRate * 3 / 1000;
constexpr int FadeOutFrames = SampleRate * 20 / 1000;

// A C major chord, one note per direction, Up highest and Down lowest so the
// pitch follows the pad's place on screen: Up C6, Right G5, Down C5, Left E5.
constexpr double NoteHertz[4] = {1046.50, 783.99, 523.25, 659.26};

// A struck bar: the fundamental rings and decays, and an inharmonic overtone
// near four times the pitch gives the mallet's knock and dies out quickly.
std::vector<std::int16_t> MalletNote(double hertz) {
    constexpr double peak = 0.45 * 32767.0;
    std::vector<std::int16_t> samples(NoteFrames);
    for (int i = 0; i < NoteFrames; ++i) {
        const double t = double(i) / SampleRate;
        const double fade = std::min({1.0, double(i) / FadeInFrames, double(NoteFrames - 1 - i) / FadeOutFrames});
        const double body = std::sin(2.0 * std::numbers::pi * hertz * t) * std::exp(-10.0 * t);
        const double knock = 0.25 * std::sin(2.0 * std::numbers::pi * 3.93 * hertz * t) * std::exp(-40.0 * t);
        samples[i] = static_cast<std::int16_t>(std::lround(peak * fade * (body + knock)));
    }
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    for (int direction = 0; direction < 4; ++direction) {
        const std::filesystem::path path = folder / SoundFileName(direction);
        if (!WriteBytes(path, EncodeMonoWave(MalletNote(NoteHertz[direction]), SampleRate))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
