/*
 * Shows a bitmap that several pictures may share. LoadBmp, Take and Assign all end in Show, which
 * keeps the bitmap, takes on its size and has its texture prepared if the picture is on a form;
 * Paint asks the bitmap for the texture again and copies it to the window.
 */
#include "toolkit/forms/Picture.h"

#include <utility>

#include "toolkit/drawing/Bitmap.h"
#include "toolkit/forms/Form.h"

namespace pellamo::toolkit {

void Picture::LoadBmp(const unsigned char* data, std::size_t size) { Show(Bitmap::Decode(data, size)); }

void Picture::Take(SDL_Surface* surface, int drawnAt) {
    std::shared_ptr<Bitmap> bitmap;
    try {
        bitmap = std::make_shared<Bitmap>(surface, drawnAt);
    } catch (...) {
        // Freed here only when no Bitmap could be made; once one exists it holds the surface,
        // which is why Show is called outside the try.
        SDL_FreeSurface(surface);
        throw;
    }
    Show(std::move(bitmap));
}

void Picture::Assign(const Picture& source) {
    if (&source != this) {
        Show(source.bitmap_);
    }
}

void Picture::Show(std::shared_ptr<Bitmap> bitmap) {
    bitmap_ = std::move(bitmap);
    // Assigning from an empty picture arrives here with null: nothing is drawn any more, but the
    // old Width and Height stay.
    if (bitmap_ != nullptr) {
        Width = bitmap_->Width();
        Height = bitmap_->Height();
    }
    Attached();
    Invalidate();
}

void Picture::Attached() {
    // Build the texture now, while the game is setting up, rather than in the
    // middle of a key press the first time the picture is drawn.
    if (bitmap_ != nullptr && Owner() != nullptr) {
        bitmap_->TextureFor(Owner()->Renderer(), Owner()->Scale());
    }
}

void Picture::Paint(SDL_Renderer* renderer) const {
    const Form* form = Owner();
    if (bitmap_ == nullptr || form == nullptr) {
        return;
    }
    SDL_Texture* texture = bitmap_->TextureFor(renderer, form->Scale());
    SDL_Rect where = form->ToPixels(Left, Top, 0, 0);
    // The texture's own size is already in physical pixels, so ToPixels supplies only the
    // position.
    SDL_QueryTexture(texture, nullptr, nullptr, &where.w, &where.h);
    SDL_RenderCopy(renderer, texture, nullptr, &where);
}

}  // namespace pellamo::toolkit
