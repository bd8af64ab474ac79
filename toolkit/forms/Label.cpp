#include "toolkit/forms/Label.h"

#include <stdexcept>

#include <SDL_ttf.h>

#include "toolkit/forms/Application.h"
#include "toolkit/forms/Form.h"
#include "toolkit/text/LabelFont.h"

namespace pellamo::toolkit {

void Label::SetCaption(std::string_view utf8) {
    if (utf8 == caption_) {
        return;
    }
    caption_.assign(utf8);
    Attached();
    Invalidate();
}

std::optional<access::NodeView> Label::Accessible() const {
    if (auto given = Control::Accessible()) return given;
    access::NodeView view;
    view.role = access::Role::Label;
    view.name = caption_;
    return view;
}

void Label::Attached() {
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
        texture_.Reset();
        Width = 0;
        Height = designPixels(TTF_FontHeight(font));
        return;
    }
    // Solid rather than Blended: at 12 px the anti-aliased bold comes out
    // blurred, while Solid gives the crisp bitmap look of the original font.
    SDL_Surface* surface = TTF_RenderUTF8_Solid(font, caption_.c_str(), form->App().LabelColour());
    if (surface == nullptr) {
        texture_.Reset();
        throw std::runtime_error(std::string("Could not draw the label text: ") + TTF_GetError());
    }
    try {
        texture_.Make(form->Renderer(), *surface);
    } catch (...) {
        SDL_FreeSurface(surface);
        throw;
    }
    textWidth_ = surface->w;
    textHeight_ = surface->h;
    SDL_FreeSurface(surface);
    Width = designPixels(textWidth_);
    Height = designPixels(textHeight_);
}

void Label::Paint(SDL_Renderer* renderer) const {
    const Form* form = Owner();
    if (form == nullptr) {
        return;
    }
    SDL_Texture* texture = texture_.For(renderer);
    if (texture == nullptr) {
        return;
    }
    SDL_Rect where = form->ToPixels(Left, Top, 0, 0);
    where.w = textWidth_;
    where.h = textHeight_;
    SDL_RenderCopy(renderer, texture, nullptr, &where);
}

}  // namespace pellamo::toolkit
