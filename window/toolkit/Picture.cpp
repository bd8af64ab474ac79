#include "Picture.h"

#include "Bitmap.h"
#include "Form.h"

#include <utility>

namespace pellamo::toolkit {

void Picture::LoadBmp(const unsigned char* data, std::size_t size)
{
    Show(Bitmap::Decode(data, size));
}

void Picture::Take(SDL_Surface* surface)
{
    std::shared_ptr<Bitmap> bitmap;
    try {
        bitmap = std::make_shared<Bitmap>(surface);
    } catch (...) {
        SDL_FreeSurface(surface);
        throw;
    }
    Show(std::move(bitmap));
}

void Picture::Assign(const Picture& source)
{
    if (&source != this) {
        Show(source.bitmap_);
    }
}

void Picture::Show(std::shared_ptr<Bitmap> bitmap)
{
    bitmap_ = std::move(bitmap);
    if (bitmap_ != nullptr) {
        Width = bitmap_->Width();
        Height = bitmap_->Height();
    }
    Attached();
    Invalidate();
}

void Picture::Attached()
{
    // Build the texture now, while the game is setting up, rather than in the
    // middle of a key press the first time the picture is drawn.
    if (bitmap_ != nullptr && Owner() != nullptr) {
        bitmap_->TextureFor(Owner()->SharedRenderer());
    }
}

void Picture::Paint(const std::shared_ptr<SDL_Renderer>& renderer) const
{
    if (bitmap_ == nullptr) {
        return;
    }
    const SDL_Rect where{Left, Top, bitmap_->Width(), bitmap_->Height()};
    SDL_RenderCopy(renderer.get(), bitmap_->TextureFor(renderer), nullptr, &where);
}

}  // namespace pellamo::toolkit
