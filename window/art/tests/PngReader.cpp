#include "PngReader.h"

#include <cstring>
#include <string>

namespace pellamo::art::testing {
namespace {

void Require(bool condition, const std::string& what) {
    if (!condition) throw MalformedPng(what);
}

std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Bit by bit rather than by table: slow, but plainly the textbook CRC-32.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::vector<std::uint8_t> InflateStored(const std::vector<std::uint8_t>& zlib) {
    Require(zlib.size() >= 6, "zlib stream too short");
    Require((zlib[0] & 0x0F) == 8, "not deflate");
    Require(((zlib[0] << 8) | zlib[1]) % 31 == 0, "zlib header check bits wrong");
    Require((zlib[1] & 0x20) == 0, "preset dictionary");
    std::vector<std::uint8_t> out;
    std::size_t pos = 2;
    bool last = false;
    while (!last) {
        Require(pos + 5 <= zlib.size(), "stored block header cut off");
        const std::uint8_t blockHeader = zlib[pos];
        last = (blockHeader & 1) != 0;
        Require(((blockHeader >> 1) & 3) == 0, "not a stored block");
        const std::size_t length = zlib[pos + 1] | (zlib[pos + 2] << 8);
        const std::size_t complement = zlib[pos + 3] | (zlib[pos + 4] << 8);
        Require((length ^ 0xFFFF) == complement, "stored block length check wrong");
        pos += 5;
        Require(pos + length <= zlib.size(), "stored block cut off");
        out.insert(out.end(), zlib.begin() + static_cast<std::ptrdiff_t>(pos),
                   zlib.begin() + static_cast<std::ptrdiff_t>(pos + length));
        pos += length;
    }
    Require(pos + 4 == zlib.size(), "bytes after the Adler-32");
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : out) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    Require(Be32(&zlib[pos]) == ((b << 16) | a), "Adler-32 wrong");
    return out;
}

}  // namespace

DecodedPng DecodePng(const std::vector<std::uint8_t>& file) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Require(file.size() >= 8 && std::memcmp(file.data(), kSignature, 8) == 0, "no PNG signature");

    DecodedPng png;
    std::vector<std::uint8_t> compressed;
    bool sawHeader = false, sawEnd = false;
    std::size_t pos = 8;
    while (!sawEnd) {
        Require(pos + 12 <= file.size(), "chunk cut off");
        const std::uint32_t length = Be32(&file[pos]);
        Require(pos + 12 + length <= file.size(), "chunk data cut off");
        const std::string type(reinterpret_cast<const char*>(&file[pos + 4]), 4);
        const std::uint8_t* body = &file[pos + 8];
        Require(Crc32(&file[pos + 4], length + 4) == Be32(body + length), type + " CRC wrong");
        if (type == "IHDR") {
            Require(!sawHeader && length == 13, "bad IHDR");
            png.width = static_cast<int>(Be32(body));
            png.height = static_cast<int>(Be32(body + 4));
            Require(body[8] == 8 && body[9] == 2, "not 8-bit RGB");
            Require(body[10] == 0 && body[11] == 0 && body[12] == 0, "unknown compression, filter or interlace");
            sawHeader = true;
        } else if (type == "IDAT") {
            Require(sawHeader, "IDAT before IHDR");
            compressed.insert(compressed.end(), body, body + length);
        } else if (type == "IEND") {
            sawEnd = true;
        }
        pos += 12 + length;
    }
    Require(pos == file.size(), "bytes after IEND");

    const std::vector<std::uint8_t> raw = InflateStored(compressed);
    const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(png.width);
    Require(raw.size() == rowBytes * png.height, "scanlines do not match the size");
    for (int y = 0; y < png.height; ++y) {
        const std::uint8_t* row = &raw[rowBytes * y];
        Require(row[0] == 0, "filtered scanline");
        for (int x = 0; x < png.width; ++x) png.pixels.push_back({row[1 + 3 * x], row[2 + 3 * x], row[3 + 3 * x]});
    }
    return png;
}

}  // namespace pellamo::art::testing
