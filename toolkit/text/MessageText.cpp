#include "toolkit/text/MessageText.h"

#include <stdexcept>
#include <string>

namespace pellamo::toolkit {

SDL_Surface* RenderMessageText(TTF_Font* font, std::string_view utf8, int maxWidth) {
    // SDL_ttf refuses an empty text; an empty message is still a box.
    const std::string text = utf8.empty() ? std::string(" ") : std::string(utf8);
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) {
        throw std::runtime_error(std::string("Could not measure the message: ") + TTF_GetError());
    }
    // Solid, like the labels: crisp pixels, and the same text always gives
    // the same pixels whatever lies behind it.
    SDL_Surface* surface =
        width <= maxWidth && text.find('\n') == std::string::npos
            ? TTF_RenderUTF8_Solid(font, text.c_str(), MessageColour)
            : TTF_RenderUTF8_Solid_Wrapped(font, text.c_str(), MessageColour, static_cast<Uint32>(maxWidth));
    if (surface == nullptr) {
        throw std::runtime_error(std::string("Could not draw the message: ") + TTF_GetError());
    }
    return surface;
}

}  // namespace pellamo::toolkit
