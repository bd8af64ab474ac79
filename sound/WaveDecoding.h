// Turning the bytes of a pad sound file into samples ready for the device.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace pellamo::sound {

// The file's samples converted once to the device format of MixerFormat.h
// (interleaved stereo 16-bit at MixerRate), or nothing when the bytes are not
// a WAV file SDL can decode completely, hold no samples, or are outside the
// bounds of WaveShape.h (rate, channels, length, decoded size). Takes the
// bytes by value so that they are freed before the conversion. Needs no device.
std::optional<std::vector<std::int16_t>> DecodeWave(std::vector<std::uint8_t> bytes);

// How long samples in the device format last, in whole milliseconds.
std::uint32_t SamplesMilliseconds(const std::vector<std::int16_t>& samples);

}  // namespace pellamo::sound
