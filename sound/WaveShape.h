// What a WAV file says about its samples, read from its headers before any
// decoding, and the bounds within which the game will decode and play it:
// a file may claim a rate, a channel count or a length that would take
// minutes to play or gigabytes to convert, and must not get that far.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pellamo::sound {

inline constexpr std::uint32_t MinSoundRate = 8000;
inline constexpr std::uint32_t MaxSoundRate = 192000;
inline constexpr unsigned MaxSoundChannels = 8;
inline constexpr std::uint32_t MaxSoundMilliseconds = 10000;
// The samples as SDL decodes them, and the buffer SDL converts them in. With
// the file itself (MaxSoundFileBytes) this keeps the memory a sound can take
// to a few MiB whatever the file claims.
inline constexpr std::size_t MaxDecodedBytes = 4u * 1024u * 1024u;
inline constexpr std::size_t MaxConversionBytes = 8u * 1024u * 1024u;

struct WaveShape {
    std::uint16_t formatTag = 0;  // the sub-format's tag for WAVE_FORMAT_EXTENSIBLE
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t blockAlign = 0;
    // At most this many frames, and bytes once SDL has decoded them; for a
    // format the game does not know both are 0.
    std::uint64_t frames = 0;
    std::uint64_t decodedBytes = 0;
    // A chunk up to the data declares more bytes than the file holds.
    bool truncated = false;
};

// The shape from the "fmt " and "data" chunks, or nothing when the bytes are
// not RIFF/WAVE or lack either chunk. A data chunk is counted only as far as
// the file holds it, and a chunk cut short marks the shape truncated.
std::optional<WaveShape> ReadWaveShape(const std::vector<std::uint8_t>& bytes);

// True when the rate, channels, length and decoded size are all within the
// bounds above, the format is one SDL decodes and no chunk is cut short (SDL
// would allocate the declared size first: 4 GiB for a 100-byte file).
bool IsPlayableShape(const WaveShape& shape);

// The same bounds for what SDL actually decoded: `frames` frames of
// `channels` at `rate`.
bool IsPlayableLength(std::uint32_t rate, unsigned channels, std::uint64_t frames);

}  // namespace pellamo::sound
