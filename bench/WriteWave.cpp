// Writes a PCM WAV file of a given layout filled with noise, for run.sh's
// round with hostile pad sounds: the header comes from the same writer the
// default sounds and the tests use.
//   bench_write_wave FILE RATE CHANNELS BITS DATA_BYTES
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "sound/tools/WaveWriter.h"

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s FILE RATE CHANNELS BITS DATA_BYTES\n", argv[0]);
        return 2;
    }
    const pellamo::sound::WaveLayout layout = {1, std::atoi(argv[3]), std::atoi(argv[2]), std::atoi(argv[4])};
    std::vector<std::uint8_t> noise(std::strtoul(argv[5], nullptr, 10));
    std::mt19937 random(20240229);  // fixed, so every run reads the same bytes
    for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>(random());
    if (!pellamo::sound::WriteBytes(argv[1], pellamo::sound::EncodeWave(layout, noise))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
