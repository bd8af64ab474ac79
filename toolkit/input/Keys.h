// Mouse buttons and key codes as the game binds them. The game was designed
// around Windows virtual-key numbers, so the toolkit translates SDL keys into
// those instead of teaching the game about SDL.
#pragma once

#include <SDL.h>

namespace pellamo::toolkit {

// The only button the game acts on.
constexpr int LeftButton = 1;
static_assert(LeftButton == SDL_BUTTON_LEFT);

constexpr int VkReturn = 13, VkSpace = 32, VkPrior = 33, VkNext = 34, VkLeft = 37, VkUp = 38, VkRight = 39, VkDown = 40,
              VkF1 = 112;

// Return and keypad Enter -> 13, Space -> 32, Page Up and Page Down -> 33 and
// 34, arrows -> 37..40, F1 -> 112, anything else -> 0. Modifiers are
// deliberately ignored so Shift+Up still counts as Up.
int VirtualKeyFromSdl(SDL_Keycode key);

}  // namespace pellamo::toolkit
