// The game's pictures as complete Windows BMP files built into the program,
// so the window needs no picture files beside it. The bytes live as long as
// the program; load them with SDL_LoadBMP_RW(SDL_RWFromConstMem(...)).
#pragma once

#include <cstddef>

namespace pellamo::art {

struct Blob {
    const unsigned char* data;
    std::size_t size;
};

// Image1: 35 x 35, 8 bits per pixel, 256-entry colour table.
Blob StartPicture();

// direction: the game's direction code (game/GameState.h); lit or resting. 35 x 35, 8 bits
// per pixel, 6-entry colour table. {nullptr, 0} for any other direction.
Blob ArrowPicture(int direction, bool lit);

// The window icon: the resting Right arrow as a 32 x 32, 32-bit BGRA
// picture. Only size 32 is built into the program; the desktop's icons are
// PNG files that make_art draws at build time and the install puts in the
// hicolor theme, so {nullptr, 0} for any other size.
Blob IconPicture(int size);

// The error box's stop sign: a red disc with a white cross, 32 x 32, 32-bit
// BGRA, on white.
Blob StopPicture();

}  // namespace pellamo::art
