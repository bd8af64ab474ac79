// The byte layout of the two record files, kept free of file access so it can
// be checked on its own: each file is 3 raw bytes with no header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pellamo::records {

inline constexpr std::size_t RecordFileSize = 3;

using RecordBytes = std::array<std::uint8_t, RecordFileSize>;

// "rec.bin": Best as signed 16-bit little-endian, then one spare zero byte.
RecordBytes EncodeBest(std::int16_t best);

// Takes the first `count` bytes of a record as read (possibly fewer than 3).
// A value byte the file lacks keeps the matching byte of `prior`, because the
// value is read straight over what the caller already held.
std::int16_t DecodeBest(const std::uint8_t* bytes, std::size_t count, std::int16_t prior);

// "speed.bin": Speed as one unsigned byte, then two spare zero bytes.
RecordBytes EncodeSpeed(std::uint8_t speed);
std::uint8_t DecodeSpeed(const std::uint8_t* bytes, std::size_t count, std::uint8_t prior);

}  // namespace pellamo::records
