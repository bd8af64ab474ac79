/*
 * Keeps a single texture with a weak reference to the renderer that made it: For hands it out for
 * that renderer, and Make replaces it.
 */
#include "RendererTexture.h"

#include <stdexcept>
#include <string>

namespace pellamo::toolkit {

SDL_Texture* RendererTexture::For(const std::shared_ptr<SDL_Renderer>& renderer) const
{
    if (texture_ == nullptr || renderer == nullptr) {
        return nullptr;
    }
    const auto owner = owner_.lock();
    return owner == renderer ? texture_ : nullptr;
}

SDL_Texture* RendererTexture::Make(const std::shared_ptr<SDL_Renderer>& renderer, SDL_Surface& surface)
{
    Reset();
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer.get(), &surface);
    // The old texture is already gone here, so after a throw the object is empty and For returns
    // null.
    if (texture == nullptr) {
        throw std::runtime_error(std::string("Could not make a texture: ") + SDL_GetError());
    }
    texture_ = texture;
    owner_ = renderer;
    return texture_;
}

void RendererTexture::Reset()
{
    if (texture_ != nullptr && !owner_.expired()) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = nullptr;
    owner_.reset();
}

}  // namespace pellamo::toolkit
