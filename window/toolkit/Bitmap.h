// A decoded BMP, shared by every picture that shows it. The texture is made
// once per renderer, so copying a picture between controls costs nothing.
#pragma once

#include "RendererTexture.h"

#include <SDL.h>

#include <cstddef>
#include <memory>

namespace pellamo::toolkit {

class Bitmap {
public:
    // Throws std::runtime_error when the bytes are not a BMP SDL can read.
    static std::shared_ptr<Bitmap> Decode(const unsigned char* data, std::size_t size);

    explicit Bitmap(SDL_Surface* surface) : surface_(surface) {}
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    ~Bitmap();

    int Width() const { return surface_->w; }
    int Height() const { return surface_->h; }
    SDL_Texture* TextureFor(const std::shared_ptr<SDL_Renderer>& renderer);

private:
    SDL_Surface* surface_;
    RendererTexture texture_;
};

// Wraps the bytes in an SDL stream and decodes them; throws with SDL's reason.
SDL_Surface* DecodeBmpSurface(const unsigned char* data, std::size_t size);

}  // namespace pellamo::toolkit
