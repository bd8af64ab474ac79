/*
 * Builds unplayable sound files on disk, one kind per writer, at a path the caller chooses. Most
 * of them start from a default 16-bit mono PCM header, change only the fields that make the case,
 * and pass it to one shared routine that adds samples and sizes. The others spoil a good tone,
 * write raw bytes or make a folder. A file that cannot be written throws, so a test does not go on
 * without its bad input.
 */
#include "tests/hardening/BadSoundFiles.h"

#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "sound/tools/WaveWriter.h"
#include "tests/e2e/WavFile.h"

namespace pellamo::hardening {
namespace {

constexpr unsigned PcmTag = 1;
constexpr unsigned MpegLayer3Tag = 0x0055;

struct WaveHeader {
    sound::WaveLayout layout = {PcmTag, 1, 44100, 16};
    // Zero stands for "not set", so a claimed size of zero cannot be asked for.
    std::uint32_t declaredRiffBytes = 0;  // 0: the true size
    std::uint32_t declaredDataBytes = 0;  // 0: the true size
};

// A RIFF/WAVE file with one fmt and one data chunk of `dataBytes` bytes of a
// plain rising pattern, with whatever sizes the header is told to claim.
void WriteWave(const std::filesystem::path& file, const WaveHeader& header, std::uint32_t dataBytes) {
    std::vector<std::uint8_t> data(dataBytes);
    // The cast wraps at 256: byte 7 is 259 - 256 = 3. As 37 is odd, all 256 values come before the
    // pattern repeats.
    for (std::uint32_t i = 0; i < dataBytes; ++i) data[i] = static_cast<std::uint8_t>(i * 37);
    // The 36 bytes are "WAVE" (4), the fmt chunk (24) and the data chunk's header (8); 64 data
    // bytes give 100.
    const std::uint32_t riffBytes = header.declaredRiffBytes != 0 ? header.declaredRiffBytes : 36 + dataBytes;
    const std::uint32_t claimedData = header.declaredDataBytes != 0 ? header.declaredDataBytes : dataBytes;
    if (!sound::WriteBytes(file, sound::EncodeWaveClaiming(header.layout, data, riffBytes, claimedData)))
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

void WriteEmptyFile(const std::filesystem::path& file) {
    std::ofstream stream(file, std::ios::binary);
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

void WriteTruncatedWave(const std::filesystem::path& file) {
    e2e::WriteToneWav(file, 800.0);
    // Only the tail goes, so the header still claims the full length.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
}

void WriteGarbage(const std::filesystem::path& file) {
    std::mt19937 random(20240229);  // fixed, so every run sees the same bytes
    std::string bytes(4096, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    std::ofstream stream(file, std::ios::binary);
    stream << bytes;
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

void WriteHugeDeclaredSize(const std::filesystem::path& file) {
    WaveHeader header;
    header.declaredRiffBytes = 0xFFFFFFFFu;
    header.declaredDataBytes = 0xFFFFFFF0u;
    WriteWave(file, header, 64);
}

void WriteUnsupportedEncoding(const std::filesystem::path& file) {
    WaveHeader header;
    header.layout.formatTag = MpegLayer3Tag;
    header.layout.channels = 2;
    WriteWave(file, header, 4000);
}

void WriteZeroChannelsAndRate(const std::filesystem::path& file) {
    WaveHeader header;
    header.layout.channels = 0;
    header.layout.sampleRate = 0;
    WriteWave(file, header, 4000);
}

void WriteOneHertzRate(const std::filesystem::path& file) {
    WaveHeader header;
    header.layout.sampleRate = 1;
    WriteWave(file, header, 2400 * 2);
}

void WriteNineChannels(const std::filesystem::path& file) {
    WaveHeader header;
    header.layout.channels = 9;
    // 4410 frames, 0.1 s at the default rate, so only the channel count is out of line.
    WriteWave(file, header, 9 * 2 * 4410);
}

void WriteLongerThanTenSeconds(const std::filesystem::path& file) {
    WaveHeader header;
    header.layout.sampleRate = 8000;
    // 80,001 frames of 2 bytes: the low rate keeps the file near 160 kB.
    WriteWave(file, header, (8000 * 10 + 1) * 2);
}

void MakeFolderInstead(const std::filesystem::path& file) { std::filesystem::create_directory(file); }

}  // namespace pellamo::hardening
