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

Label::Rendered* Label::Find(const std::shared_ptr<SDL_Renderer>& renderer, int scale)
{
    for (Rendered& entry : rendered_) {
        if (entry.lastUsed != 0 && entry.text == caption_ && entry.scale == scale &&
            entry.texture.For(renderer) != nullptr) {
            return &entry;
        }
    }
    return nullptr;
}

// A free slot if there is one, otherwise the text shown longest ago.
Label::Rendered& Label::LeastRecentlyUsed()
{
    Rendered* oldest = &rendered_.front();
    for (Rendered& entry : rendered_) {
        if (entry.lastUsed < oldest->lastUsed) {
            oldest = &entry;
        }
    }
    return *oldest;
}

void Label::Attached()
{
    Form* form = Owner();
    if (form == nullptr) {
        return;
    }
    // The text is rasterised at the form's scale, so it stays sharp; the
    // label's own size stays in design pixels, rounded up to cover the text.
    const int scale = form->Scale();
    const auto designPixels = [scale](int physical) { return (physical + scale - 1) / scale; };
    TTF_Font* font = form->App().LabelFont(scale);
    if (caption_.empty()) {
        // SDL_ttf refuses to render nothing; an empty label is simply line-high.
        shown_ = nullptr;
        Width = 0;
        Height = designPixels(TTF_FontHeight(font));
        return;
    }
    Rendered* entry = Find(form->SharedRenderer(), scale);
    if (entry == nullptr) {
        // Solid rather than Blended: at 12 px the anti-aliased bold comes out
        // blurred, while Solid gives the crisp bitmap look of the original font.
        SDL_Surface* surface = TTF_RenderUTF8_Solid(font, caption_.c_str(), LabelColour);
        if (surface == nullptr) {
            throw std::runtime_error(std::string("Could not draw the label text: ") + TTF_GetError());
        }
        ++renders_;
        entry = &LeastRecentlyUsed();
        if (entry == shown_) {
            shown_ = nullptr;
        }
        entry->lastUsed = 0;  // stays free unless the texture is made
        try {
            entry->texture.Make(form->SharedRenderer(), *surface);
        } catch (...) {
            SDL_FreeSurface(surface);
            throw;
        }
        entry->text.assign(caption_);
        entry->scale = scale;
        entry->width = surface->w;
        entry->height = surface->h;
        SDL_FreeSurface(surface);
    }
    entry->lastUsed = ++useClock_;
    shown_ = entry;
    Width = designPixels(entry->width);
    Height = designPixels(entry->height);
}

void Label::Paint(const std::shared_ptr<SDL_Renderer>& renderer) const
{
    const Form* form = Owner();
    if (shown_ == nullptr || form == nullptr) {
        return;
    }
    SDL_Texture* texture = shown_->texture.For(renderer);
    if (texture == nullptr) {
        return;
    }
    SDL_Rect where = form->ToPixels(Left, Top, 0, 0);
    where.w = shown_->width;
    where.h = shown_->height;
    SDL_RenderCopy(renderer.get(), texture, nullptr, &where);
}

}  // namespace pellamo::toolkit
