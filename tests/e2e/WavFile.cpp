/*
 * Computes a sine sample by sample, has it encoded as a mono wave and throws if the file cannot be
 * written.
 */
#include "tests/e2e/WavFile.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "sound/tools/WaveWriter.h"

namespace pellamo::e2e {

void WriteToneWav(const std::filesystem::path& file, double frequencyHz, double seconds) {
    // Rounded to whole samples: 44100 * 0.15 gives 6615.
    std::vector<std::int16_t> samples(static_cast<std::size_t>(std::lround(ToneSampleRate * seconds)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Taken from the index rather than summed up, so rounding errors do not build up over the
        // tone.
        const double phase = 2.0 * std::numbers::pi * frequencyHz * static_cast<double>(i) / ToneSampleRate;
        samples[i] = static_cast<std::int16_t>(std::lround(ToneAmplitude * std::sin(phase)));
    }
    if (!sound::WriteBytes(file, sound::EncodeMonoWave(samples, ToneSampleRate)))
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace pellamo::e2e
