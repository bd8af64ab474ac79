/*
 * Serialises an image to BMP bytes in memory: headers, then the colour table if there is one, then
 * the rows. The headers fix every size and offset before a pixel is written, so what an encoder
 * appends afterwards must match the width, height, depth and colour count it passed in.
 */
#include "window/art/tools/BmpFile.h"

#include "window/art/tools/ByteWriter.h"

namespace pellamo::art::tools {
namespace {

constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;
constexpr std::uint32_t PixelsPerMetreAt72Dpi = 2835;

std::uint32_t RowStride(int width, int bitsPerPixel) {
    // Every BMP row is padded to a whole number of 4-byte words.
    return ((static_cast<std::uint32_t>(width) * bitsPerPixel + 31) / 32) * 4;
}

void WriteHeaders(ByteWriter& out, int width, int height, int bitsPerPixel, std::uint32_t colourCount) {
    const std::uint32_t imageSize = RowStride(width, bitsPerPixel) * static_cast<std::uint32_t>(height);
    // Colour table entries take four bytes each: 256 colours put the pixels at 14 + 40 + 1024 =
    // 1078, none at 54.
    const std::uint32_t pixelOffset = FileHeaderSize + InfoHeaderSize + 4 * colourCount;

    out.Text("BM");
    out.Le32(pixelOffset + imageSize);
    out.Le16(0);
    out.Le16(0);
    out.Le32(pixelOffset);

    out.Le32(InfoHeaderSize);
    out.Le32(static_cast<std::uint32_t>(width));
    out.Le32(static_cast<std::uint32_t>(height));  // positive: rows stored bottom-up
    out.Le16(1);
    out.Le16(static_cast<std::uint32_t>(bitsPerPixel));
    out.Le32(0);  // BI_RGB, uncompressed
    out.Le32(imageSize);
    out.Le32(PixelsPerMetreAt72Dpi);
    out.Le32(PixelsPerMetreAt72Dpi);
    out.Le32(colourCount);
    out.Le32(0);
}

void PadRow(ByteWriter& out, std::uint32_t written, std::uint32_t stride) {
    for (; written < stride; ++written) out.Byte(0);
}

}  // namespace

std::vector<std::uint8_t> EncodeIndexedBmp(const IndexedImage& image) {
    ByteWriter out;
    WriteHeaders(out, image.width, image.height, 8, static_cast<std::uint32_t>(image.palette.size()));
    for (const Rgb& colour : image.palette) {
        out.Byte(colour.b);
        out.Byte(colour.g);
        out.Byte(colour.r);
        out.Byte(0);
    }
    const std::uint32_t stride = RowStride(image.width, 8);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) out.Byte(image.At(x, y));
        // One index is one byte, so the width is also the count written; 35 pixels get one zero
        // byte.
        PadRow(out, static_cast<std::uint32_t>(image.width), stride);
    }
    // Moves the buffer out instead of copying it; the writer is local and not used again.
    return std::move(out.Written());
}

std::vector<std::uint8_t> EncodeTrueColourBmp(const RgbImage& image) {
    ByteWriter out;
    WriteHeaders(out, image.width, image.height, 32, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb& colour = image.At(x, y);
            out.Byte(colour.b);
            out.Byte(colour.g);
            out.Byte(colour.r);
            // Four bytes a pixel always fill whole words, so these rows need no padding.
            out.Byte(255);
        }
    }
    return std::move(out.Written());
}

}  // namespace pellamo::art::tools
