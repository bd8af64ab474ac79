/*
 * Turns BMP bytes into an SDL surface, and that surface into a texture for one renderer at a time.
 * Decode hands the surface to a Bitmap, which frees it in the end. TextureFor enlarges it through
 * ScaledNearest when the scale asks for that, and keeps the texture until the renderer or the
 * factor changes. A failed decode, scaling or texture comes out as std::runtime_error.
 */
#include "toolkit/drawing/Bitmap.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>

namespace pellamo::toolkit {

SDL_Surface* DecodeBmpSurface(const unsigned char* data, std::size_t size) {
    // SDL_RWFromConstMem takes its size as an int, so anything above INT_MAX would be mangled by
    // the cast.
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        throw std::runtime_error("Could not decode the picture: no BMP data");
    }
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (stream == nullptr) {
        throw std::runtime_error(std::string("Could not decode the picture: ") + SDL_GetError());
    }
    // The 1 has SDL close the stream, whether or not the picture loads.
    SDL_Surface* surface = SDL_LoadBMP_RW(stream, 1);
    if (surface == nullptr) {
        throw std::runtime_error(std::string("Could not decode the picture: ") + SDL_GetError());
    }
    return surface;
}

std::shared_ptr<Bitmap> Bitmap::Decode(const unsigned char* data, std::size_t size) {
    SDL_Surface* surface = DecodeBmpSurface(data, size);
    // The surface has no owner until the Bitmap is built, so a failed allocation must free it
    // here.
    try {
        return std::make_shared<Bitmap>(surface);
    } catch (...) {
        SDL_FreeSurface(surface);
        throw;
    }
}

Bitmap::~Bitmap() {
    texture_.Reset();
    SDL_FreeSurface(surface_);
}

// With drawnAt_ 2, a scale of 4 gives factor 2, while 3 or 1 gives factor 1. drawnAt_ is a
// divisor, so it must not be 0. The texture stays owned by this Bitmap, and a later call with
// another renderer or factor replaces it.
SDL_Texture* Bitmap::TextureFor(SDL_Renderer* renderer, int scale) {
    // Text drawn for one scale and shown at another stays as it was drawn.
    const int factor = scale >= drawnAt_ && scale % drawnAt_ == 0 ? scale / drawnAt_ : 1;
    if (SDL_Texture* texture = texture_.For(renderer); texture != nullptr && textureFactor_ == factor) {
        return texture;
    }
    // No factor is 0, so if anything below throws, the next call makes the texture again.
    textureFactor_ = 0;
    SDL_Texture* texture = nullptr;
    if (factor == 1) {
        texture = texture_.Make(renderer, *surface_);
    } else {
        SDL_Surface* scaled = ScaledNearest(surface_, factor);
        try {
            texture = texture_.Make(renderer, *scaled);
        } catch (...) {
            SDL_FreeSurface(scaled);
            throw;
        }
        SDL_FreeSurface(scaled);
    }
    textureFactor_ = factor;
    return texture;
}

SDL_Surface* ScaledNearest(SDL_Surface* source, int factor) {
    // Dividing INT_MAX tests the size without overflowing, and a factor below 1 is ruled out
    // before the division.
    if (source == nullptr || factor < 1 || source->w > INT_MAX / factor || source->h > INT_MAX / factor) {
        throw std::runtime_error("Could not scale the picture: no picture, or too large");
    }
    // Pixels smaller than a byte are widened first, so each is whole bytes.
    SDL_Surface* input = source;
    if (source->format->BitsPerPixel < 8) {
        input = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_ARGB8888, 0);
        if (input == nullptr) {
            throw std::runtime_error(std::string("Could not scale the picture: ") + SDL_GetError());
        }
    }
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, input->w * factor, input->h * factor,
                                                         input->format->BitsPerPixel, input->format->format);
    if (scaled == nullptr) {
        const std::string reason = SDL_GetError();
        if (input != source) {
            SDL_FreeSurface(input);
        }
        throw std::runtime_error("Could not scale the picture: " + reason);
    }
    // Indexed pixels are copied as indexes, which mean the same colours only with the same
    // palette.
    if (input->format->palette != nullptr) {
        SDL_SetSurfacePalette(scaled, input->format->palette);
    }
    Uint32 key = 0;
    if (SDL_GetColorKey(input, &key) == 0) {
        SDL_SetColorKey(scaled, SDL_TRUE, key);
    }
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(input, &blend);
    SDL_SetSurfaceBlendMode(scaled, blend);

    SDL_LockSurface(input);
    const int bytes = input->format->BytesPerPixel;
    const auto* from = static_cast<const Uint8*>(input->pixels);
    auto* to = static_cast<Uint8*>(scaled->pixels);
    for (int y = 0; y < input->h; ++y) {
        const Uint8* sourceRow = from + static_cast<std::ptrdiff_t>(y) * input->pitch;
        // With factor 3, source row 2 fills rows 6 to 8; this is row 6.
        Uint8* firstRow = to + static_cast<std::ptrdiff_t>(y) * factor * scaled->pitch;
        for (int x = 0; x < input->w; ++x) {
            for (int copy = 0; copy < factor; ++copy) {
                std::memcpy(firstRow + (static_cast<std::ptrdiff_t>(x) * factor + copy) * bytes,
                            sourceRow + static_cast<std::ptrdiff_t>(x) * bytes, static_cast<std::size_t>(bytes));
            }
        }
        // The remaining rows repeat the first; only its pixels are copied, not the padding the
        // pitch may add.
        for (int copy = 1; copy < factor; ++copy) {
            std::memcpy(firstRow + static_cast<std::ptrdiff_t>(copy) * scaled->pitch, firstRow,
                        static_cast<std::size_t>(scaled->w) * static_cast<std::size_t>(bytes));
        }
    }
    SDL_UnlockSurface(input);
    if (input != source) {
        SDL_FreeSurface(input);
    }
    return scaled;
}

}  // namespace pellamo::toolkit
