// A texture made for one renderer. SDL frees a renderer's textures together
// with the renderer, so this only destroys its texture while that renderer is
// still alive; pictures and labels may therefore outlive their form safely.
#pragma once

#include <SDL.h>

#include <memory>

namespace pellamo::toolkit {

class RendererTexture {
public:
    RendererTexture() = default;
    RendererTexture(const RendererTexture&) = delete;
    RendererTexture& operator=(const RendererTexture&) = delete;
    ~RendererTexture() { Reset(); }

    // The texture if it was made for this renderer, otherwise null.
    SDL_Texture* For(const std::shared_ptr<SDL_Renderer>& renderer) const;
    // Replace the texture with one made from the surface; throws on failure.
    SDL_Texture* Make(const std::shared_ptr<SDL_Renderer>& renderer, SDL_Surface& surface);
    void Reset();

private:
    std::weak_ptr<SDL_Renderer> owner_;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace pellamo::toolkit
