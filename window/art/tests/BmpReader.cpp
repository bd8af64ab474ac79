/*
 * Turns the bytes of a BMP file into rows of colours for the tests, top row first. The headers are
 * checked before the pixels are touched, and the first mismatch throws MalformedBmp. The order of
 * the checks matters: each one makes the reads after it stay within the data.
 */
#include "window/art/tests/BmpReader.h"

#include <string>

namespace pellamo::art::testing {
namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;

// Reads a little-endian number by starting at its last byte: the bytes 36 00 00 00 in hex give 54.
// A count above 4 would overflow the result.
std::uint32_t Le(const unsigned char* p, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
}

void Require(bool condition, const std::string& what) {
    if (!condition) throw MalformedBmp(what);
}

}  // namespace

DecodedBmp DecodeBmp(const unsigned char* data, std::size_t size) {
    Require(data != nullptr, "no data");
    // Every header field read below lies within these 54 bytes.
    Require(size >= FileHeaderSize + InfoHeaderSize, "shorter than its headers");
    Require(data[0] == 'B' && data[1] == 'M', "no BM signature");
    Require(Le(data + 2, 4) == size, "bfSize is not the byte count");
    const std::uint32_t pixelOffset = Le(data + 10, 4);

    const unsigned char* info = data + FileHeaderSize;
    Require(Le(info, 4) == InfoHeaderSize, "not a BITMAPINFOHEADER");
    DecodedBmp bmp;
    bmp.width = static_cast<std::int32_t>(Le(info + 4, 4));
    bmp.height = static_cast<std::int32_t>(Le(info + 8, 4));
    // The height was cast to a signed number, so a file stored top row first, which has a negative
    // height, is refused here.
    Require(bmp.width > 0 && bmp.height > 0, "not a bottom-up picture of positive size");
    Require(Le(info + 12, 2) == 1, "planes is not 1");
    bmp.bitsPerPixel = static_cast<int>(Le(info + 14, 2));
    Require(bmp.bitsPerPixel == 8 || bmp.bitsPerPixel == 24 || bmp.bitsPerPixel == 32, "unsupported depth");
    Require(Le(info + 16, 4) == 0, "compressed");
    bmp.coloursUsed = Le(info + 32, 4);

    // Rows are padded to a multiple of 4 bytes. A width of 35 at 8 bits is 280 bits, which rounds
    // up to 9 groups of 32 and gives 36 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(bmp.width) * bmp.bitsPerPixel + 31) / 32) * 4;
    if (bmp.bitsPerPixel == 8) {
        // A count of 0 in the header stands for the full 256 entries.
        const std::uint32_t tableSize = bmp.coloursUsed == 0 ? 256 : bmp.coloursUsed;
        Require(tableSize <= 256, "colour table longer than 256");
        const unsigned char* table = info + InfoHeaderSize;
        // With 6 entries the pixels must start at 14 + 40 + 24 = 78.
        Require(pixelOffset == FileHeaderSize + InfoHeaderSize + 4 * tableSize, "pixels do not follow the table");
        // Entries are stored as blue, green, red and an unused byte, hence the reversed order.
        for (std::uint32_t i = 0; i < tableSize; ++i)
            bmp.colourTable.push_back({table[4 * i + 2], table[4 * i + 1], table[4 * i]});
    } else {
        Require(pixelOffset == FileHeaderSize + InfoHeaderSize, "pixels do not follow the header");
    }
    // Keeps the row pointers below inside the data.
    Require(pixelOffset + stride * bmp.height == size, "pixel rows do not fill the file exactly");

    const std::size_t bytesPerPixel = bmp.bitsPerPixel / 8;
    for (int y = 0; y < bmp.height; ++y) {
        // The file stores the bottom row first, so y = 0 reads the last one.
        const unsigned char* row = data + pixelOffset + stride * static_cast<std::size_t>(bmp.height - 1 - y);
        for (int x = 0; x < bmp.width; ++x) {
            const unsigned char* pixel = row + bytesPerPixel * x;
            if (bmp.bitsPerPixel == 8) {
                Require(*pixel < bmp.colourTable.size(), "index beyond the colour table");
                bmp.indexes.push_back(*pixel);
                bmp.pixels.push_back(bmp.colourTable[*pixel]);
            } else {
                bmp.pixels.push_back({pixel[2], pixel[1], pixel[0]});
                if (bmp.bitsPerPixel == 32) bmp.alphas.push_back(pixel[3]);
            }
        }
    }
    return bmp;
}

}  // namespace pellamo::art::testing
