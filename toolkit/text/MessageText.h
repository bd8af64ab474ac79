// The error box's text: black on white in the labels' font family, upright,
// broken into lines where it would grow wider than the box may be.
#pragma once

#include <string_view>

#include <SDL.h>
#include <SDL_ttf.h>

namespace pellamo::toolkit {

constexpr SDL_Color MessageColour{0, 0, 0, 255};

// The text as one 8-bit surface (index 0 the transparent ground, 1 the ink),
// no wider than maxWidth unless a single word is; the caller frees it.
// Throws std::runtime_error with SDL_ttf's reason.
SDL_Surface* RenderMessageText(TTF_Font* font, std::string_view utf8, int maxWidth);

}  // namespace pellamo::toolkit
