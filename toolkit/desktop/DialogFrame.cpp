#include "toolkit/desktop/DialogFrame.h"

#include "toolkit/desktop/X11Window.h"

namespace pellamo::toolkit {
namespace {

// _MOTIF_WM_HINTS as Motif defines it: five longs, of which the window
// manager reads the flags, the allowed functions and the decorations.
constexpr long HintsFunctions = 1L << 0;
constexpr long HintsDecorations = 1L << 1;
constexpr long FunctionMove = 1L << 2;
constexpr long FunctionClose = 1L << 5;
constexpr long DecorBorder = 1L << 1;
constexpr long DecorTitle = 1L << 3;
constexpr long DecorMenu = 1L << 4;

}  // namespace

void AskForDialogFrame(SDL_Window* window) {
    const X11Window x11 = X11WindowOf(window);
    if (!x11) return;
    Display* display = x11.display;
    const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // Neither resize nor minimise nor maximise: the window has one size and
    // the game has nothing to do while it is out of sight.
    const long values[5] = {HintsFunctions | HintsDecorations, FunctionMove | FunctionClose,
                            DecorBorder | DecorTitle | DecorMenu, 0, 0};
    XChangeProperty(display, x11.window, hints, hints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), 5);
    XFlush(display);
}

}  // namespace pellamo::toolkit
