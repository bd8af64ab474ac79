/*
 * Keeps one texture together with the renderer it was made for, so that For can refuse it to
 * another; both are set together and cleared together.
 */
#include "toolkit/drawing/RendererTexture.h"

#include <stdexcept>
#include <string>

namespace pellamo::toolkit {

SDL_Texture* RendererTexture::For(SDL_Renderer* renderer) const {
    return renderer != nullptr && renderer == renderer_ ? texture_ : nullptr;
}

SDL_Texture* RendererTexture::Make(SDL_Renderer* renderer, SDL_Surface& surface) {
    // The old texture goes first, so after a throw For returns null.
    Reset();
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, &surface);
    if (texture == nullptr) {
        throw std::runtime_error(std::string("Could not make a texture: ") + SDL_GetError());
    }
    texture_ = texture;
    renderer_ = renderer;
    return texture_;
}

void RendererTexture::Reset() {
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = nullptr;
    renderer_ = nullptr;
}

}  // namespace pellamo::toolkit
