// Writing 16-bit PCM mono WAV files: the default pad sounds and test sounds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pellamo::sound {

// The complete file: RIFF header, "fmt " chunk (PCM, one channel, 16 bits)
// and "data" chunk, all little-endian.
std::vector<std::uint8_t> EncodeMonoWave(const std::vector<std::int16_t>& samples, int sampleRate);

// Writes bytes to path, replacing it; false when the file cannot be written.
bool WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace pellamo::sound
