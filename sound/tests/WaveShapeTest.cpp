// What a file claims decides, before any decoding, whether the game will
// decode it: compressed formats are counted at their decoded size.
#include <gtest/gtest.h>

#include "sound/WaveShape.h"
#include "sound/tools/WaveWriter.h"

namespace pellamo::sound::testing {
namespace {

constexpr unsigned MsAdpcmTag = 2;
constexpr std::size_t BlockAlignOffset = 32;

// MS ADPCM blocks of 1024 bytes: each holds about four times as many bytes
// of decoded 16-bit samples.
std::vector<std::uint8_t> AdpcmWave(int channels, int rate, std::size_t blocks) {
    auto bytes = EncodeWave({MsAdpcmTag, channels, rate, 4}, std::vector<std::uint8_t>(blocks * 1024));
    bytes[BlockAlignOffset] = 0x00;
    bytes[BlockAlignOffset + 1] = 0x04;
    return bytes;
}

std::vector<std::uint8_t> DeclaringHugeData() {
    auto bytes = EncodeWave({1, 1, 44100, 16}, std::vector<std::uint8_t>(64));
    for (std::size_t i = 40; i < 44; ++i) bytes[i] = 0xFF;  // the data chunk's size
    return bytes;
}

TEST(WaveShape, CountsWhatAFileWouldBecomeOnceDecoded) {
    const struct {
        const char* label;
        std::vector<std::uint8_t> bytes;
        bool playable;
    } cases[] = {
        {"PCM, 1 Hz", EncodeWave({1, 1, 1, 16}, std::vector<std::uint8_t>(4800)), false},
        {"PCM, 10 s at 8 kHz", EncodeWave({1, 1, 8000, 16}, std::vector<std::uint8_t>(160000)), true},
        {"PCM, 10 s and a frame at 8 kHz", EncodeWave({1, 1, 8000, 16}, std::vector<std::uint8_t>(160002)), false},
        {"ADPCM, 1 MiB decoding to 4 MiB", AdpcmWave(2, 192000, 1024), true},
        // Under MaxSoundFileBytes as a file, over MaxDecodedBytes decoded.
        {"ADPCM, 1.5 MiB decoding to 6 MiB", AdpcmWave(2, 192000, 1536), false},
        {"a data chunk declaring 4 GiB in a short file", DeclaringHugeData(), false},
        {"an unknown format", EncodeWave({0x1234, 1, 44100, 16}, std::vector<std::uint8_t>(4410)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto shape = ReadWaveShape(c.bytes);
        ASSERT_TRUE(shape.has_value());
        EXPECT_EQ(IsPlayableShape(*shape), c.playable)
            << shape->frames << " frames, " << shape->decodedBytes << " bytes decoded";
    }
}

}  // namespace
}  // namespace pellamo::sound::testing
