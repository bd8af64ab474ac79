// Debian's speech synthesizer, the one speech-dispatcher speaks through for
// Orca (espeak-ng), asked what it would say: the phonemes of a text, and how
// long it takes to say it at its default rate, the one Orca's default rate
// asks for. Each run has a deadline of its own.
#pragma once

#include <string>

namespace pellamo::testsupport {

inline constexpr const char* EspeakBinary = "/usr/bin/espeak-ng";

// espeak-ng's phonemes for `text` in `voice` ("en", "ja"); what it printed
// on failure. The text holds no single quote.
std::string Phonemes(const std::string& voice, const std::string& text);
// Seconds of sound, its silence at the end included; negative on failure.
double SpokenSeconds(const std::string& voice, const std::string& text);

}  // namespace pellamo::testsupport
