// Text in the shared label font: purple, bold, left-aligned on a transparent
// background, sized to its text.
#pragma once

#include "Control.h"
#include "RendererTexture.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellamo::toolkit {

class Label : public Control {
public:
    // The text is only drawn again when it actually changes. A caption set
    // before the label is on a form is drawn when it is added.
    void SetCaption(std::string_view utf8);
    const std::string& Caption() const { return caption_; }

    // How many times this label has rasterised a text; switching back to one
    // of its last few captions reuses the texture and does not count.
    int Renders() const { return renders_; }

protected:
    void Paint(const std::shared_ptr<SDL_Renderer>& renderer) const override;
    void Attached() override;

private:
    // The game flips each label between a handful of texts ("LISTEN" and
    // "PLAY", a hollow and a filled arrow), so the last few are kept drawn.
    struct Rendered {
        std::string text;
        RendererTexture texture;
        int scale = 1;               // the form's scale it was drawn for
        int width = 0, height = 0;  // in physical pixels
        std::uint64_t lastUsed = 0;  // 0: the slot is free
    };
    static constexpr std::size_t KeptTexts = 4;

    Rendered* Find(const std::shared_ptr<SDL_Renderer>& renderer, int scale);
    Rendered& LeastRecentlyUsed();

    std::string caption_;
    std::array<Rendered, KeptTexts> rendered_;
    Rendered* shown_ = nullptr;  // null: nothing to draw
    std::uint64_t useClock_ = 0;
    int renders_ = 0;
};

}  // namespace pellamo::toolkit
