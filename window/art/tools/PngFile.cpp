#include "window/art/tools/PngFile.h"

#include <csetjmp>
#include <stdexcept>

#include <png.h>

namespace pellamo::art::tools {
namespace {

void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NothingToFlush(png_structp) {}

// Owns libpng's write state, so that it is freed however the writing ends.
class PngWriter {
public:
    PngWriter() {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (png_ == nullptr) throw std::runtime_error("libpng: cannot create a write struct");
        info_ = png_create_info_struct(png_);
        if (info_ == nullptr) {
            png_destroy_write_struct(&png_, nullptr);
            throw std::runtime_error("libpng: cannot create an info struct");
        }
    }
    ~PngWriter() { png_destroy_write_struct(&png_, &info_); }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    png_structp png() { return png_; }
    png_infop info() { return info_; }

private:
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
};

// libpng reports an error (after printing it) by jumping back here; this
// function holds no object with a destructor, so the jump skips none.
bool WriteImage(png_structp png, png_infop info, const RgbaImage& image) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        // libpng takes a non-const row but only reads it.
        png_write_row(png, const_cast<png_bytep>(reinterpret_cast<const png_byte*>(&image.At(0, y))));
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const RgbaImage& image) {
    static_assert(sizeof(Rgba) == 4, "rows are handed to libpng as RGBA bytes");
    std::vector<std::uint8_t> bytes;
    PngWriter writer;
    png_set_write_fn(writer.png(), &bytes, AppendToVector, NothingToFlush);
    if (!WriteImage(writer.png(), writer.info(), image)) throw std::runtime_error("libpng could not write the icon");
    return bytes;
}

}  // namespace pellamo::art::tools
