// A decoded BMP, shared by every picture that shows it. The texture is made
// once for the form those pictures are on, so copying a picture between
// controls costs nothing.
#pragma once

#include <cstddef>
#include <memory>

#include <SDL.h>

#include "toolkit/drawing/RendererTexture.h"

namespace pellamo::toolkit {

class Bitmap {
public:
    // Throws std::runtime_error when the bytes are not a BMP SDL can read.
    static std::shared_ptr<Bitmap> Decode(const unsigned char* data, std::size_t size);

    // `drawnAt` says the surface already holds that many pixels per design
    // pixel, as text rendered for a scaled window does.
    explicit Bitmap(SDL_Surface* surface, int drawnAt = 1) : surface_(surface), drawnAt_(drawnAt) {}
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    ~Bitmap();

    // In design pixels.
    int Width() const { return (surface_->w + drawnAt_ - 1) / drawnAt_; }
    int Height() const { return (surface_->h + drawnAt_ - 1) / drawnAt_; }
    // The texture for a form drawn at `scale`: the pixels enlarged by whole
    // numbers, each one a sharp square. Its size is the texture's own.
    SDL_Texture* TextureFor(SDL_Renderer* renderer, int scale = 1);

private:
    SDL_Surface* surface_;
    int drawnAt_;
    RendererTexture texture_;
    int textureFactor_ = 0;
};

// Wraps the bytes in an SDL stream and decodes them; throws with SDL's reason.
SDL_Surface* DecodeBmpSurface(const unsigned char* data, std::size_t size);

// A copy of the surface with every pixel repeated `factor` times across and
// down (nearest neighbour: no blending, so edges stay crisp), keeping its
// format, palette and colour key; the caller frees it. Throws on failure.
SDL_Surface* ScaledNearest(SDL_Surface* source, int factor);

}  // namespace pellamo::toolkit
