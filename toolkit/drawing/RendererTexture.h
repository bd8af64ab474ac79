// A texture made for one form's renderer. A control never outlives its form,
// so the renderer is still there when the texture is destroyed.
#pragma once

#include <SDL.h>

namespace pellamo::toolkit {

class RendererTexture {
public:
    RendererTexture() = default;
    RendererTexture(const RendererTexture&) = delete;
    RendererTexture& operator=(const RendererTexture&) = delete;
    ~RendererTexture() { Reset(); }

    // The texture if it was made for this renderer, otherwise null.
    SDL_Texture* For(SDL_Renderer* renderer) const;
    // Replace the texture with one made from the surface; throws on failure.
    SDL_Texture* Make(SDL_Renderer* renderer, SDL_Surface& surface);
    void Reset();

private:
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace pellamo::toolkit
