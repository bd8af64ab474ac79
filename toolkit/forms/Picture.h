// A control that shows a bitmap, sized to the bitmap like an auto-sizing image.
#pragma once

#include <cstddef>
#include <memory>

#include "toolkit/forms/Control.h"

namespace pellamo::toolkit {

class Bitmap;

class Picture : public Control {
public:
    // Decodes a BMP held in memory; throws std::runtime_error on bad data.
    void LoadBmp(const unsigned char* data, std::size_t size);
    // Shows a surface made elsewhere (rendered text, say), drawn at `drawnAt`
    // pixels per design pixel; the picture takes it over and frees it, also
    // when this throws.
    void Take(SDL_Surface* surface, int drawnAt = 1);
    // Show the same bitmap as `source`, a picture of the same form; the decoded
    // pixels are shared, not copied.
    void Assign(const Picture& source);

protected:
    void Paint(SDL_Renderer* renderer) const override;
    void Attached() override;

private:
    void Show(std::shared_ptr<Bitmap> bitmap);

    std::shared_ptr<Bitmap> bitmap_;
};

}  // namespace pellamo::toolkit
