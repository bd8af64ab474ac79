/*
 * Widens the palette's label purple to an SDL colour with full alpha and passes the stop picture
 * on as pointer and size.
 */
#include "window/GameLook.h"

#include "window/art/Art.h"
#include "window/art/tools/Palette.h"

namespace pellamo {

void ApplyGameLook(toolkit::Application& application) {
    constexpr art::tools::Rgb Ink = art::tools::LabelPurple;
    application.SetLabelColour(SDL_Color{Ink.r, Ink.g, Ink.b, 255});
    const art::Blob stop = art::StopPicture();
    application.SetErrorPicture({stop.data, stop.size});
}

}  // namespace pellamo
