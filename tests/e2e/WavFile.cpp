#include "WavFile.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace pellamo::e2e {
namespace {

void put16(std::ofstream& out, std::uint16_t value) {
    out.put(static_cast<char>(value & 0xff)).put(static_cast<char>(value >> 8));
}
void put32(std::ofstream& out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value & 0xffff));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

void writeToneWav(const std::filesystem::path& file, double frequencyHz) {
    const auto frames = static_cast<std::uint32_t>(std::lround(ToneSampleRate * ToneSeconds));
    const std::uint32_t dataBytes = frames * 2;
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, ToneSampleRate);
    put32(out, ToneSampleRate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double phase = 2.0 * std::numbers::pi * frequencyHz * i / ToneSampleRate;
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(ToneAmplitude * std::sin(phase)))));
    }
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace pellamo::e2e
