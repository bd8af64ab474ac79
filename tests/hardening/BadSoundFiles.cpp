/*
 * Produces files that fail as pad sounds in different ways: no content, content cut short, noise,
 * or a well-formed wave with unusual header values. The wave cases fill in a WaveHeader, change
 * just the fields that matter and pass it to WriteWave, which lays out the bytes. The writers that
 * open a stream throw std::runtime_error when it fails.
 */
#include "tests/hardening/BadSoundFiles.h"

#include <cstdint>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/e2e/WavFile.h"

namespace pellamo::hardening {
namespace {

constexpr std::uint16_t PcmTag = 1;
constexpr std::uint16_t MpegLayer3Tag = 0x0055;

// The defaults describe ordinary 16-bit mono PCM, so a writer spoils only what it sets.
struct WaveHeader {
    std::uint16_t formatTag = PcmTag;
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t bitsPerSample = 16;
    std::uint32_t declaredRiffBytes = 0;  // 0: the true size
    std::uint32_t declaredDataBytes = 0;  // 0: the true size
};

// Low byte first, as RIFF wants, whatever the host's byte order: 0x0055 becomes 55 00.
void Put16(std::vector<char>& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

// Low half first: 44100 is 0x0000AC44 and becomes 44 AC 00 00.
void Put32(std::vector<char>& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

// Copies exactly four characters without the terminator, so text must have at least four; hence
// the space in "fmt ".
void PutText(std::vector<char>& out, const char* text) { out.insert(out.end(), text, text + 4); }

// A RIFF/WAVE file with one fmt and one data chunk of `dataBytes` bytes of a
// plain rising pattern, with whatever sizes the header is told to claim.
void WriteWave(const std::filesystem::path& file, const WaveHeader& header, std::uint32_t dataBytes) {
    // Bytes per frame: 2 channels of 16 bits give 4. With no channels it is 0, and so is the byte
    // rate below.
    const std::uint32_t blockAlign = header.channels * (header.bitsPerSample / 8u);
    std::vector<char> out;
    PutText(out, "RIFF");
    // The RIFF size leaves out its own 8-byte start: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data chunk's head make 36.
    Put32(out, header.declaredRiffBytes != 0 ? header.declaredRiffBytes : 36 + dataBytes);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    // Length of the six fields that follow: 2 + 2 + 4 + 4 + 2 + 2.
    Put32(out, 16);
    Put16(out, header.formatTag);
    Put16(out, header.channels);
    Put32(out, header.rate);
    Put32(out, header.rate * blockAlign);
    Put16(out, static_cast<std::uint16_t>(blockAlign));
    Put16(out, header.bitsPerSample);
    PutText(out, "data");
    Put32(out, header.declaredDataBytes != 0 ? header.declaredDataBytes : dataBytes);
    for (std::uint32_t i = 0; i < dataBytes; ++i) out.push_back(static_cast<char>(i * 37));
    std::ofstream stream(file, std::ios::binary);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

// Opening the stream creates the file or empties an existing one; nothing is written.
void WriteEmptyFile(const std::filesystem::path& file) {
    std::ofstream stream(file, std::ios::binary);
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

void WriteTruncatedWave(const std::filesystem::path& file) {
    e2e::WriteToneWav(file, 800.0);
    // Cutting the file leaves its header alone, which still declares the full tone.
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
}

void WriteGarbage(const std::filesystem::path& file) {
    std::mt19937 random(20240229);  // fixed, so every run sees the same bytes
    std::string bytes(4096, '\0');
    // Each draw has 32 bits, of which the lowest 8 are kept.
    for (char& byte : bytes) byte = static_cast<char>(random());
    std::ofstream stream(file, std::ios::binary);
    stream << bytes;
    if (!stream) throw std::runtime_error("cannot write " + file.string());
}

// Only 64 data bytes follow the header, far fewer than it declares.
void WriteHugeDeclaredSize(const std::filesystem::path& file) {
    WaveHeader header;
    header.declaredRiffBytes = 0xFFFFFFFFu;
    header.declaredDataBytes = 0xFFFFFFF0u;
    WriteWave(file, header, 64);
}

// Only the header speaks of MPEG; the data is the same rising pattern as in the other waves.
void WriteUnsupportedEncoding(const std::filesystem::path& file) {
    WaveHeader header;
    header.formatTag = MpegLayer3Tag;
    header.channels = 2;
    WriteWave(file, header, 4000);
}

void WriteZeroChannelsAndRate(const std::filesystem::path& file) {
    WaveHeader header;
    header.channels = 0;
    header.rate = 0;
    WriteWave(file, header, 4000);
}

// 2400 frames of 2 bytes make 4800 data bytes, and at one frame a second they last 2400 seconds.
void WriteOneHertzRate(const std::filesystem::path& file) {
    WaveHeader header;
    header.rate = 1;
    WriteWave(file, header, 2400 * 2);
}

// 18 bytes a frame for 4410 frames is a tenth of a second at 44100 Hz, so the length is ordinary
// and the channel count is what stands out.
void WriteNineChannels(const std::filesystem::path& file) {
    WaveHeader header;
    header.channels = 9;
    WriteWave(file, header, 9 * 2 * 4410);
}

// 80000 frames are exactly ten seconds at 8000 Hz; one more makes 80001 frames, or 160002 bytes.
void WriteLongerThanTenSeconds(const std::filesystem::path& file) {
    WaveHeader header;
    header.rate = 8000;
    WriteWave(file, header, (8000 * 10 + 1) * 2);
}

// The path then exists but holds no readable sound data.
void MakeFolderInstead(const std::filesystem::path& file) { std::filesystem::create_directory(file); }

}  // namespace pellamo::hardening
