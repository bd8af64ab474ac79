// SDL, which the window draws with, must read every picture the way our own
// reader does, pixel for pixel.
#include <gtest/gtest.h>
#include <SDL.h>

#include "window/art/tests/ArtFiles.h"

namespace pellamo::art::testing {
namespace {

// The parameter is one art file, so each picture passes or fails as a test of its own.
class SdlLoadsEveryPicture : public ::testing::TestWithParam<ArtFile> {};

TEST_P(SdlLoadsEveryPicture, ToTheSamePixelsAsTheFile) {
    const Blob blob = GetParam().blob;
    ASSERT_NE(blob.data, nullptr);
    const DecodedBmp expected = Decode(blob);

    // The stream reads straight from the blob's memory without copying it, so the blob's bytes
    // must outlive the load.
    SDL_RWops* stream = SDL_RWFromConstMem(blob.data, static_cast<int>(blob.size));
    ASSERT_NE(stream, nullptr) << SDL_GetError();
    // The 1 hands the stream to SDL, which closes it even when loading fails; closing it here too
    // would free it twice.
    SDL_Surface* surface = SDL_LoadBMP_RW(stream, 1);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    EXPECT_EQ(surface->w, expected.width);
    EXPECT_EQ(surface->h, expected.height);

    // Four bytes a pixel whatever the file's depth, so one loop can read indexed and true-colour
    // pictures alike.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
    ASSERT_NE(rgb, nullptr) << SDL_GetError();
    if (expected.bitsPerPixel == 8) {
        ASSERT_NE(surface->format->palette, nullptr);
        EXPECT_EQ(surface->format->palette->ncolors, static_cast<int>(expected.colourTable.size()));
    }
    for (int y = 0; y < expected.height; ++y) {
        // The pitch counts bytes and may include padding, so the row is found on a byte pointer
        // before the cast to pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch);
        for (int x = 0; x < expected.width; ++x) {
            Colour seen;
            SDL_GetRGB(row[x], rgb->format, &seen.r, &seen.g, &seen.b);
            ASSERT_EQ(seen, expected.ColourAt(x, y)) << "at " << x << "," << y;
        }
    }
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(surface);
}

INSTANTIATE_TEST_SUITE_P(Art, SdlLoadsEveryPicture, ::testing::ValuesIn(AllArtFiles()), ArtFileTestName);

}  // namespace
}  // namespace pellamo::art::testing
