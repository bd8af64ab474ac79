/*
 * Turns BMP bytes in memory into an SDL surface and makes textures from it on demand. Decode hands
 * the surface to a shared Bitmap, which owns it from then on and keeps it as the source for
 * whenever TextureFor finds no texture for the given renderer.
 */
#include "Bitmap.h"

#include <climits>
#include <stdexcept>
#include <string>

namespace pellamo::toolkit {

SDL_Surface* DecodeBmpSurface(const unsigned char* data, std::size_t size)
{
    // The upper bound keeps the cast to int below from overflowing.
    if (data == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX)) {
        throw std::runtime_error("Could not decode the picture: no BMP data");
    }
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (stream == nullptr) {
        throw std::runtime_error(std::string("Could not decode the picture: ") + SDL_GetError());
    }
    // The 1 makes SDL close the stream, even when loading fails.
    SDL_Surface* surface = SDL_LoadBMP_RW(stream, 1);
    if (surface == nullptr) {
        throw std::runtime_error(std::string("Could not decode the picture: ") + SDL_GetError());
    }
    return surface;
}

std::shared_ptr<Bitmap> Bitmap::Decode(const unsigned char* data, std::size_t size)
{
    SDL_Surface* surface = DecodeBmpSurface(data, size);
    try {
        return std::make_shared<Bitmap>(surface);
    } catch (...) {
        // No Bitmap exists yet to free the surface if make_shared throws.
        SDL_FreeSurface(surface);
        throw;
    }
}

Bitmap::~Bitmap()
{
    texture_.Reset();
    SDL_FreeSurface(surface_);
}

SDL_Texture* Bitmap::TextureFor(const std::shared_ptr<SDL_Renderer>& renderer)
{
    if (SDL_Texture* texture = texture_.For(renderer)) {
        return texture;
    }
    return texture_.Make(renderer, *surface_);
}

}  // namespace pellamo::toolkit
