// Text in the shared label font: purple, bold, left-aligned on a transparent
// background, sized to its text.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/drawing/RendererTexture.h"
#include "toolkit/forms/Control.h"

namespace pellamo::toolkit {

class Label : public Control {
public:
    // The text is only drawn again when it actually changes. A caption set
    // before the label is on a form is drawn when it is added.
    void SetCaption(std::string_view utf8);
    const std::string& Caption() const { return caption_; }
    // Read by its text, unless given a role and name of its own.
    std::optional<access::NodeView> Accessible() const override;

protected:
    void Paint(SDL_Renderer* renderer) const override;
    void Attached() override;

private:
    std::string caption_;
    RendererTexture texture_;             // the caption as drawn; none while it is empty
    int textWidth_ = 0, textHeight_ = 0;  // in physical pixels
};

}  // namespace pellamo::toolkit
