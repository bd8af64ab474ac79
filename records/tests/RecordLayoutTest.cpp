// The pure byte layout: every value must survive a full 3-byte round trip,
// with the spare bytes written as zeros.
#include <limits>

#include <gtest/gtest.h>

#include "records/RecordLayout.h"

namespace pellamo::records {
namespace {

TEST(RecordLayout, EveryBestSurvivesEncodeAndDecodeWithZeroSpare) {
    for (int value = std::numeric_limits<std::int16_t>::min(); value <= std::numeric_limits<std::int16_t>::max();
         ++value) {
        const auto best = static_cast<std::int16_t>(value);
        const RecordBytes bytes = EncodeBest(best);
        ASSERT_EQ(bytes[0], static_cast<std::uint8_t>(value & 0xFF)) << value;  // low byte first
        ASSERT_EQ(bytes[2], 0) << value;
        // A prior with every bit set shows that a full record ignores it.
        ASSERT_EQ(DecodeBest(bytes.data(), bytes.size(), -1), best) << value;
    }
}

TEST(RecordLayout, EverySpeedSurvivesEncodeAndDecodeWithZeroSpare) {
    for (int value = 0; value <= 255; ++value) {
        const auto speed = static_cast<std::uint8_t>(value);
        const RecordBytes bytes = EncodeSpeed(speed);
        ASSERT_EQ(bytes, (RecordBytes{speed, 0, 0})) << value;
        ASSERT_EQ(DecodeSpeed(bytes.data(), bytes.size(), static_cast<std::uint8_t>(~speed)), speed) << value;
    }
}

}  // namespace
}  // namespace pellamo::records
