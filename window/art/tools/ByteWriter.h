/*
 * Collects a file's bytes in one growing buffer; the multi-byte writers split a value by shifting,
 * so the result does not depend on the machine's own byte order.
 */
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace pellamo::art::tools {

// Appends integers in a fixed byte order; BMP wants little-endian, PNG big-endian.
class ByteWriter {
public:
    void Byte(std::uint8_t value) { bytes_.push_back(value); }
    void Text(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
    void Bytes(const std::vector<std::uint8_t>& more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }

    void Le16(std::uint32_t value) { PutLe(value, 2); }
    void Le32(std::uint32_t value) { PutLe(value, 4); }
    void Be32(std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) Byte(static_cast<std::uint8_t>(value >> shift));
    }

    // A reference to the live buffer, so a caller can move the bytes out.
    std::vector<std::uint8_t>& Written() { return bytes_; }

private:
    // Writes the low count bytes, lowest first, and drops the rest: 0x12345 through Le16 gives 45
    // 23.
    void PutLe(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }

    std::vector<std::uint8_t> bytes_;
};

}  // namespace pellamo::art::tools
