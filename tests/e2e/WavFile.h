// Test sounds: plain tones the game can load as its pad sounds.
#pragma once

#include <filesystem>

namespace pellamo::e2e {

inline constexpr int ToneSampleRate = 44100;
inline constexpr double ToneSeconds = 0.15;
inline constexpr int ToneAmplitude = 12000;

// A 16-bit mono PCM WAV holding a sine of the frequency for ToneSeconds.
void WriteToneWav(const std::filesystem::path& file, double frequencyHz);

}  // namespace pellamo::e2e
