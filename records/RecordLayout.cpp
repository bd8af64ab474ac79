/*
 * Builds and splits values with shifts and masks, so the bytes come out the same whatever the
 * machine's byte order.
 */
#include "records/RecordLayout.h"

namespace pellamo::records {

RecordBytes EncodeBest(std::int16_t best) {
    // Unsigned, so the shift brings in zeros: -2 becomes 0xFFFE, stored as FE FF 00.
    const auto raw = static_cast<std::uint16_t>(best);
    return {static_cast<std::uint8_t>(raw & 0xFFu), static_cast<std::uint8_t>(raw >> 8), 0};
}

std::int16_t DecodeBest(const std::uint8_t* bytes, std::size_t count, std::int16_t prior) {
    auto raw = static_cast<std::uint16_t>(prior);
    if (count >= 1) {
        // Prior 0x1234 with the single byte 0x56 gives 0x1256.
        raw = static_cast<std::uint16_t>((raw & 0xFF00u) | bytes[0]);
    }
    if (count >= 2) {
        raw = static_cast<std::uint16_t>((raw & 0x00FFu) | (bytes[1] << 8));
    }
    return static_cast<std::int16_t>(raw);
}

RecordBytes EncodeSpeed(std::uint8_t speed) { return {speed, 0, 0}; }

std::uint8_t DecodeSpeed(const std::uint8_t* bytes, std::size_t count, std::uint8_t prior) {
    return count >= 1 ? bytes[0] : prior;
}

}  // namespace pellamo::records
