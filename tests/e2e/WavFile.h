// Test sounds: plain tones the game can load as its pad sounds.
#pragma once

#include <array>
#include <filesystem>

namespace pellamo::e2e {

inline constexpr int ToneSampleRate = 44100;
inline constexpr double ToneSeconds = 0.15;
inline constexpr int ToneAmplitude = 12000;
// One clearly different tone per pad: Up, Right, Down, Left.
inline constexpr std::array<double, 4> PadToneHz = {300.0, 500.0, 800.0, 1200.0};

// A 16-bit mono PCM WAV holding a sine of the frequency, ToneSeconds long unless told.
void WriteToneWav(const std::filesystem::path& file, double frequencyHz, double seconds = ToneSeconds);

}  // namespace pellamo::e2e
