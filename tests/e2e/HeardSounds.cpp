/*
 * Checks a recording against the sounds that should be in it. The samples are cut into bursts of
 * tone parted by quiet, and burst i is held against expected pad i by pitch and length. Mismatches
 * are gathered as text, which ExpectHeard turns into one test failure.
 */
#include "tests/e2e/HeardSounds.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "sound/FallbackTone.h"
#include "sound/MixerFormat.h"
#include "tests/e2e/DiskAudio.h"
#include "tests/e2e/WavFile.h"

namespace pellamo::e2e {
namespace {

constexpr int LoudThreshold = 200;
// 10 ms of quiet ends a sound; a tone never dwells near zero that long.
constexpr double QuietToEndSeconds = 0.010;
constexpr double OneMillisecond = 0.001;

}  // namespace

std::string HeardProblems(const std::vector<std::int16_t>& recording, const ExpectedSounds& expected) {
    constexpr double rate = sound::MixerRate;
    const auto bursts = FindToneBursts(recording, LoudThreshold, static_cast<std::size_t>(QuietToEndSeconds * rate));
    // Bursts and pads are paired by position, so one lost sound would shift each later pair; a
    // wrong count is therefore reported alone.
    if (bursts.size() != expected.pads.size())
        return "heard " + std::to_string(bursts.size()) + " sounds for " + std::to_string(expected.pads.size()) +
               " played";
    std::string problems;
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        const Direction pad = expected.pads[i];
        const double pitch = bursts[i].FrequencyHz(rate);
        const double seconds = bursts[i].frameCount / rate;
        // With no broken pad the optional is empty and equals no direction, so each pad is held to
        // its own tone. For a toneSeconds of 0.5, 0.4995 s passes and 0.498 s fails.
        const bool right = pad == expected.brokenPad
                               ? Within(pitch, sound::FallbackToneHertz, 0.05) &&
                                     Within(seconds, sound::FallbackToneMilliseconds / 1000.0, 0.10)
                               : Within(pitch, PadToneHz[static_cast<std::size_t>(Index(pad))], 0.05) &&
                                     std::abs(seconds - expected.toneSeconds) <= OneMillisecond;
        if (!right)
            problems += "sound " + std::to_string(i) + " (" + Name(pad) + "): " + std::to_string(pitch) + " Hz for " +
                        std::to_string(seconds) + " s; ";
    }
    return problems;
}

void ExpectHeard(const std::vector<std::int16_t>& recording, const ExpectedSounds& expected) {
    const std::string problems = HeardProblems(recording, expected);
    EXPECT_TRUE(problems.empty()) << problems;
}

}  // namespace pellamo::e2e
