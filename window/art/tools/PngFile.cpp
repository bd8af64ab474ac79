#include "PngFile.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "ByteWriter.h"

namespace pellamo::art::tools {
namespace {

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const std::vector<std::uint8_t>& data) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void WriteChunk(ByteWriter& out, std::string_view type, const std::vector<std::uint8_t>& data) {
    // The CRC covers the chunk type and data, not the length.
    ByteWriter typed;
    typed.Text(type);
    typed.Bytes(data);
    out.Be32(static_cast<std::uint32_t>(data.size()));
    out.Bytes(typed.bytes());
    out.Be32(Crc32(typed.bytes().data(), typed.bytes().size()));
}

std::vector<std::uint8_t> FilteredScanlines(const RgbImage& image) {
    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(image.height) * (1 + 3 * static_cast<std::size_t>(image.width)));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);  // filter type None
        for (int x = 0; x < image.width; ++x) {
            const Rgb& colour = image.at(x, y);
            raw.push_back(colour.red);
            raw.push_back(colour.green);
            raw.push_back(colour.blue);
        }
    }
    return raw;
}

std::vector<std::uint8_t> StoredZlibStream(const std::vector<std::uint8_t>& raw) {
    constexpr std::size_t kMaxStoredBlock = 65535;
    ByteWriter out;
    out.Byte(0x78);  // deflate, 32 KiB window
    out.Byte(0x01);  // no preset dictionary; check bits make 0x7801 a multiple of 31
    std::size_t offset = 0;
    do {
        const std::size_t length = std::min(kMaxStoredBlock, raw.size() - offset);
        const bool last = offset + length == raw.size();
        out.Byte(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
        out.Le16(static_cast<std::uint32_t>(length));
        out.Le16(static_cast<std::uint32_t>(~length & 0xFFFF));
        out.bytes().insert(out.bytes().end(), raw.begin() + static_cast<std::ptrdiff_t>(offset),
                           raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < raw.size());
    out.Be32(Adler32(raw));
    return std::move(out.bytes());
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const RgbImage& image) {
    ByteWriter out;
    out.Bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'});

    ByteWriter header;
    header.Be32(static_cast<std::uint32_t>(image.width));
    header.Be32(static_cast<std::uint32_t>(image.height));
    header.Byte(8);  // bits per channel
    header.Byte(2);  // colour type: RGB
    header.Byte(0);  // compression: deflate
    header.Byte(0);  // filter method 0
    header.Byte(0);  // no interlace
    WriteChunk(out, "IHDR", header.bytes());
    WriteChunk(out, "IDAT", StoredZlibStream(FilteredScanlines(image)));
    WriteChunk(out, "IEND", {});
    return std::move(out.bytes());
}

}  // namespace pellamo::art::tools
