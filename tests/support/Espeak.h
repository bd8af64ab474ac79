// Debian's speech synthesizer, the one speech-dispatcher speaks through for
// Orca (espeak-ng), asked what it would say: the phonemes of a text, and how
// long it takes to say it at the rate Orca's default asks for. Each run has
// a deadline of its own.
#pragma once

#include <string>

namespace pellamo::testsupport {

inline constexpr const char* EspeakBinary = "/usr/bin/espeak-ng";
// Orca's default rate (50) is speech-dispatcher's rate 0, which its espeak-ng
// module speaks at EspeakNormalRate, 170 words a minute in Debian 12 and 13.
inline constexpr int OrcaDefaultWordsPerMinute = 170;

// espeak-ng's phonemes for `text` in `voice` ("en", "ja"); what it printed
// on failure. The text holds no single quote.
std::string Phonemes(const std::string& voice, const std::string& text);
// Seconds of sound, its silence at the end included; negative on failure.
double SpokenSeconds(const std::string& voice, const std::string& text);

}  // namespace pellamo::testsupport
