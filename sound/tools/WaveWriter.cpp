/*
 * Builds WAV files in memory and writes byte vectors to disk. Samples pass through EncodeMonoWave
 * to EncodeWave, which works out the true sizes, and EncodeWaveClaiming then lays out every header
 * field. No layout is checked on the way, so a caller can state one that no decoder accepts.
 */
#include "sound/tools/WaveWriter.h"

#include <fstream>
#include <string_view>

namespace pellamo::sound {

namespace {

// One byte at a time: GCC 12 takes a range insert of a four-letter tag into a
// reserved vector for an overflow and warns in Release builds.
void PutText(std::vector<std::uint8_t>& out, std::string_view text) {
    for (const char letter : text) out.push_back(static_cast<std::uint8_t>(letter));
}

// Keeps only the low byteCount bytes, at most 4: 0x1234 in two bytes becomes 34 12.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> EncodeWave(const WaveLayout& layout, const std::vector<std::uint8_t>& data) {
    const auto dataBytes = static_cast<std::uint32_t>(data.size());
    // 36 is "WAVE" (4), the fmt chunk (24) and the data chunk's header (8). Three data bytes give
    // 36 + 3 + 1 = 40, while the data size stays 3 without the padding.
    return EncodeWaveClaiming(layout, data, 36 + dataBytes + (dataBytes & 1u), dataBytes);
}

std::vector<std::uint8_t> EncodeWaveClaiming(const WaveLayout& layout, const std::vector<std::uint8_t>& data,
                                             std::uint32_t riffBytes, std::uint32_t dataBytes) {
    // Rounds down: 16-bit stereo gives 4, but 4-bit mono gives 0.
    const auto blockAlign = static_cast<std::uint32_t>(layout.channels * layout.bitsPerSample / 8);
    std::vector<std::uint8_t> out;
    out.reserve(44 + data.size() + 1);
    PutText(out, "RIFF");
    PutLittleEndian(out, riffBytes, 4);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutLittleEndian(out, 16, 4);  // chunk size
    PutLittleEndian(out, layout.formatTag, 2);
    PutLittleEndian(out, static_cast<std::uint32_t>(layout.channels), 2);
    PutLittleEndian(out, static_cast<std::uint32_t>(layout.sampleRate), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(layout.sampleRate) * blockAlign, 4);  // byte rate
    PutLittleEndian(out, blockAlign, 2);
    PutLittleEndian(out, static_cast<std::uint32_t>(layout.bitsPerSample), 2);
    PutText(out, "data");
    PutLittleEndian(out, dataBytes, 4);
    out.insert(out.end(), data.begin(), data.end());
    // Goes by the true size, whatever dataBytes claims.
    if (data.size() & 1u) out.push_back(0);  // chunks are padded to an even length
    return out;
}

std::vector<std::uint8_t> EncodeMonoWave(const std::vector<std::int16_t>& samples, int sampleRate) {
    std::vector<std::uint8_t> data;
    data.reserve(samples.size() * 2);
    // A sample of -2 becomes 0xFFFE, stored as FE FF.
    for (const std::int16_t sample : samples) PutLittleEndian(data, static_cast<std::uint16_t>(sample), 2);
    return EncodeWave({1, 1, sampleRate, 16}, data);
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then still counts in the result.
    file.close();
    return !file.fail();
}

}  // namespace pellamo::sound
