#include "toolkit/tests/TextRenders.h"

#include <SDL_ttf.h>

namespace {

int renders = 0;

}  // namespace

// The names the linker's --wrap option gives the original and the stand-in.
extern "C" SDL_Surface* __real_TTF_RenderUTF8_Solid(TTF_Font* font, const char* text, SDL_Color colour);

extern "C" SDL_Surface* __wrap_TTF_RenderUTF8_Solid(TTF_Font* font, const char* text, SDL_Color colour) {
    ++renders;
    return __real_TTF_RenderUTF8_Solid(font, text, colour);
}

namespace pellamo::toolkit::testing {

int TextRenders() { return renders; }

}  // namespace pellamo::toolkit::testing
