/*
 * Turns an SDL key code into the virtual-key number the game binds, with one switch and no stored
 * state; both Enter keys give 13, and 0 means the game has no use for the key.
 */
#include "toolkit/input/Keys.h"

namespace pellamo::toolkit {

int VirtualKeyFromSdl(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VkReturn;
        case SDLK_SPACE:
            return VkSpace;
        case SDLK_PAGEUP:
            return VkPrior;
        case SDLK_PAGEDOWN:
            return VkNext;
        case SDLK_F1:
            return VkF1;
        case SDLK_LEFT:
            return VkLeft;
        case SDLK_UP:
            return VkUp;
        case SDLK_RIGHT:
            return VkRight;
        case SDLK_DOWN:
            return VkDown;
        default:
            return 0;
    }
}

}  // namespace pellamo::toolkit
