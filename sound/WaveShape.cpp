#include "sound/WaveShape.h"

#include <algorithm>
#include <cstring>

namespace pellamo::sound {

namespace {

constexpr std::uint16_t PcmTag = 0x0001;
constexpr std::uint16_t MsAdpcmTag = 0x0002;
constexpr std::uint16_t FloatTag = 0x0003;
constexpr std::uint16_t ALawTag = 0x0006;
constexpr std::uint16_t MuLawTag = 0x0007;
constexpr std::uint16_t ImaAdpcmTag = 0x0011;
constexpr std::uint16_t ExtensibleTag = 0xFFFE;

std::uint16_t Read16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

std::uint32_t Read32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// Only RIFF/WAVE has a shape, and so only RIFF/WAVE ever reaches the
// decoder: stray bytes are never guessed at and turned into noise.
bool IsRiffWave(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

struct Chunks {
    const std::uint8_t* format = nullptr;
    std::size_t formatBytes = 0;
    std::uint64_t dataBytes = 0;
    bool hasData = false;
    bool truncated = false;
};

Chunks FindChunks(const std::vector<std::uint8_t>& bytes) {
    Chunks found;
    std::size_t at = 12;
    while (at + 8 <= bytes.size() && !(found.format != nullptr && found.hasData)) {
        const std::uint32_t declared = Read32(bytes.data() + at + 4);
        const std::size_t body = at + 8;
        const std::size_t present = std::min<std::uint64_t>(declared, bytes.size() - body);
        // SDL allocates what a chunk declares before it finds the file shorter.
        found.truncated = found.truncated || present < declared;
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && found.format == nullptr) {
            found.format = bytes.data() + body;
            found.formatBytes = present;
        } else if (std::memcmp(bytes.data() + at, "data", 4) == 0 && !found.hasData) {
            found.dataBytes = present;
            found.hasData = true;
        }
        // Chunks are padded to an even length.
        at = body + static_cast<std::size_t>(std::min<std::uint64_t>(declared + (declared & 1u), bytes.size()));
    }
    return found;
}

// Frames in the data chunk, and the bytes of one decoded sample, for the
// formats SDL decodes; {0, 0} for the others. ADPCM counts the most frames
// a block of its size can hold, whatever the header claims.
struct Decoding {
    std::uint64_t frames;
    unsigned sampleBytes;
};

Decoding DecodingOf(const WaveShape& shape, const std::uint8_t* format, std::size_t formatBytes,
                    std::uint64_t dataBytes) {
    if (shape.blockAlign == 0 || shape.channels == 0) return {0, 0};
    const std::uint64_t blocks = (dataBytes + shape.blockAlign - 1) / shape.blockAlign;
    const std::uint64_t declaredPerBlock = formatBytes >= 20 ? Read16(format + 18) : 0;
    switch (shape.formatTag) {
        case PcmTag:
            if (shape.bitsPerSample == 0 || shape.bitsPerSample > 32) return {0, 0};
            return {dataBytes / shape.blockAlign, shape.bitsPerSample <= 8 ? 1u : shape.bitsPerSample <= 16 ? 2u : 4u};
        case FloatTag:
            return {dataBytes / shape.blockAlign, 4};
        case ALawTag:
        case MuLawTag:
            return {dataBytes / shape.blockAlign, 2};
        case MsAdpcmTag:
        case ImaAdpcmTag: {
            // Four bits a sample after a header per channel (7 bytes for MS, 4 for IMA).
            const unsigned header = shape.formatTag == MsAdpcmTag ? 7u : 4u;
            const std::uint64_t nibbles = shape.blockAlign > header * shape.channels
                                              ? (shape.blockAlign - header * shape.channels) * 2u / shape.channels
                                              : 0;
            const std::uint64_t perBlock = std::max<std::uint64_t>(nibbles + 2, declaredPerBlock);
            return {blocks * perBlock, 2};
        }
        default:
            return {0, 0};
    }
}

}  // namespace

std::optional<WaveShape> ReadWaveShape(const std::vector<std::uint8_t>& bytes) {
    if (!IsRiffWave(bytes)) return std::nullopt;
    const Chunks chunks = FindChunks(bytes);
    if (chunks.format == nullptr || chunks.formatBytes < 16 || !chunks.hasData) return std::nullopt;

    WaveShape shape;
    shape.formatTag = Read16(chunks.format);
    shape.channels = Read16(chunks.format + 2);
    shape.rate = Read32(chunks.format + 4);
    shape.blockAlign = Read16(chunks.format + 12);
    shape.bitsPerSample = Read16(chunks.format + 14);
    // WAVE_FORMAT_EXTENSIBLE names the real format in the first two bytes of its GUID.
    if (shape.formatTag == ExtensibleTag) shape.formatTag = chunks.formatBytes >= 26 ? Read16(chunks.format + 24) : 0;

    shape.truncated = chunks.truncated;
    const Decoding decoding = DecodingOf(shape, chunks.format, chunks.formatBytes, chunks.dataBytes);
    shape.frames = decoding.frames;
    shape.decodedBytes = decoding.frames * shape.channels * decoding.sampleBytes;
    return shape;
}

bool IsPlayableLength(std::uint32_t rate, unsigned channels, std::uint64_t frames) {
    return rate >= MinSoundRate && rate <= MaxSoundRate && channels >= 1 && channels <= MaxSoundChannels &&
           frames * 1000 <= std::uint64_t(MaxSoundMilliseconds) * rate;
}

bool IsPlayableShape(const WaveShape& shape) {
    return !shape.truncated && shape.decodedBytes > 0 && shape.decodedBytes <= MaxDecodedBytes &&
           IsPlayableLength(shape.rate, shape.channels, shape.frames);
}

}  // namespace pellamo::sound
