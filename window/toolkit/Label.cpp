#include "Label.h"

#include "Application.h"
#include "Form.h"
#include "LabelFont.h"

#include <SDL_ttf.h>

#include <stdexcept>

namespace pellamo::toolkit {

void Label::SetCaption(std::string_view utf8)
{
    if (utf8 == caption_) {
        return;
    }
    caption_.assign(utf8);
    Attached();
    Invalidate();
}

void Label::Attached()
{
    Form* form = Owner();
    if (form == nullptr) {
        return;
    }
    TTF_Font* font = form->App().LabelFont();
    if (caption_.empty()) {
        // SDL_ttf refuses to render nothing; an empty label is simply line-high.
        text_.Reset();
        Width = 0;
        Height = TTF_FontHeight(font);
        return;
    }
    // Solid rather than Blended: at 12 px the anti-aliased bold comes out
    // blurred, while Solid gives the crisp bitmap look of the original font.
    SDL_Surface* surface = TTF_RenderUTF8_Solid(font, caption_.c_str(), LabelColour);
    if (surface == nullptr) {
        throw std::runtime_error(std::string("Could not draw the label text: ") + TTF_GetError());
    }
    try {
        text_.Make(form->SharedRenderer(), *surface);
    } catch (...) {
        SDL_FreeSurface(surface);
        throw;
    }
    Width = surface->w;
    Height = surface->h;
    SDL_FreeSurface(surface);
}

void Label::Paint(const std::shared_ptr<SDL_Renderer>& renderer) const
{
    SDL_Texture* texture = text_.For(renderer);
    if (texture == nullptr) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    const SDL_Rect where{Left, Top, width, height};
    SDL_RenderCopy(renderer.get(), texture, nullptr, &where);
}

}  // namespace pellamo::toolkit
