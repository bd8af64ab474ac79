// Writing WAV files: 16-bit PCM mono for the default pad sounds and test
// sounds, any layout for tests of files the game must refuse.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pellamo::sound {

struct WaveLayout {
    unsigned formatTag;  // 1: PCM
    int channels;
    int sampleRate;
    int bitsPerSample;
};

// The complete file: RIFF header, a 16-byte "fmt " chunk stating `layout`
// (block align and byte rate follow from it) and a "data" chunk holding `data`.
std::vector<std::uint8_t> EncodeWave(const WaveLayout& layout, const std::vector<std::uint8_t>& data);

// The same file with the RIFF and "data" chunk sizes the header claims set to
// `riffBytes` and `dataBytes` whatever the true ones, for tests of files
// whose headers lie.
std::vector<std::uint8_t> EncodeWaveClaiming(const WaveLayout& layout, const std::vector<std::uint8_t>& data,
                                             std::uint32_t riffBytes, std::uint32_t dataBytes);

// The complete file: RIFF header, "fmt " chunk (PCM, one channel, 16 bits)
// and "data" chunk, all little-endian.
std::vector<std::uint8_t> EncodeMonoWave(const std::vector<std::int16_t>& samples, int sampleRate);

// Writes bytes to path, replacing it; false when the file cannot be written.
bool WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace pellamo::sound
