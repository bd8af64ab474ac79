// A push button: a grey face with a dark border and a centred caption in the
// message font. A left press and release inside it is a click.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "toolkit/drawing/RendererTexture.h"
#include "toolkit/forms/Control.h"

namespace pellamo::toolkit {

class Button : public Control {
public:
    explicit Button(std::string_view caption) : caption_(caption) {}

    std::function<void()> OnClick;

    // A push button named by its caption, whose click is OnClick.
    std::optional<access::NodeView> Accessible() const override;
    bool Click() override;

protected:
    void Paint(SDL_Renderer* renderer) const override;
    void Attached() override;

private:
    std::string caption_;
    RendererTexture text_;
    int textWidth_ = 0, textHeight_ = 0;  // in physical pixels
};

}  // namespace pellamo::toolkit
