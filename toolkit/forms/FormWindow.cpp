#include "toolkit/forms/FormWindow.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "toolkit/desktop/DesktopScale.h"
#include "toolkit/desktop/DialogFrame.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/forms/Application.h"

namespace pellamo::toolkit {
namespace {

[[noreturn]] void ThrowSdl(const char* what) { throw std::runtime_error(std::string(what) + ": " + SDL_GetError()); }

void AskForSharpPixelsFast() {
    // Pixel art must stay sharp if the window is ever scaled.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // Without this SDL backs the software renderer's window surface with a
    // hidden GPU texture, which loads the OpenGL stack and slows start-up.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// Hidden and centred, at one physical pixel per design pixel for now.
SDL_Window* CreateHiddenWindow(const std::string& caption, int clientWidth, int clientHeight, FormKind kind) {
    // On Wayland this asks for a buffer at the output's scale; X11 ignores it.
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (kind == FormKind::Dialog) {
        // Read by SDL's X11 driver when it creates the window.
        SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
        flags |= SDL_WINDOW_SKIP_TASKBAR;
    }
    SDL_Window* window = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth,
                                          clientHeight, flags);
    if (kind == FormKind::Dialog) {
        SDL_ResetHint(SDL_HINT_X11_WINDOW_TYPE);
    }
    if (window == nullptr) {
        ThrowSdl("Could not create the window");
    }
    return window;
}

// Where the compositor does not scale (X11), the window is enlarged itself.
// The desktop's settings are reached through the window's display, so the
// window is made first and enlarged while still hidden.
void EnlargeToScale(Application& app, SDL_Window* window, int clientWidth, int clientHeight, int fixedScale) {
    const SDL_Rect usable = UsableBounds(window);
    const int wanted = fixedScale > 0
                           ? fixedScale
                           : ChooseScale(app.ScaleHints(window), {clientWidth, clientHeight}, {usable.w, usable.h});
    if (wanted > 1) {
        SDL_SetWindowSize(window, clientWidth * wanted, clientHeight * wanted);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

// The software renderer starts at once and needs no GPU; a 145x145 window
// is far too small to need more.
// Wayland shows nothing but GPU buffers: there SDL's own GL renderer draws
// straight into them, where the software one would go through a hidden
// texture that, with a second window, leaves the first frames unseen.
SDL_Renderer* CreateRenderer(SDL_Window* window, bool wayland) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, wayland ? 0 : SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        const std::string reason = SDL_GetError();
        // The destructor does not run for a throwing constructor.
        SDL_DestroyWindow(window);
        throw std::runtime_error("Could not create the renderer: " + reason);
    }
    return renderer;
}

}  // namespace

FormWindow::FormWindow(Application& app, int clientWidth, int clientHeight, const std::string& caption, FormKind kind,
                       int scale) {
    AskForSharpPixelsFast();
    // Under Wayland the compositor applies the output's scale, and shows
    // nothing but GPU buffers.
    const bool wayland = ScaledByCompositor();
    window_ = CreateHiddenWindow(caption, clientWidth, clientHeight, kind);
    if (!wayland) {
        EnlargeToScale(app, window_, clientWidth, clientHeight, scale);
    }
    AskForDialogFrame(window_);
    renderer_.reset(CreateRenderer(window_, wayland));
    TakeScaleFromPixels(clientWidth, clientHeight);
}

FormWindow::~FormWindow() {
    renderer_.reset();
    SDL_DestroyWindow(window_);
}

// Whoever enlarged the window, the pixels it really has decide the scale.
void FormWindow::TakeScaleFromPixels(int clientWidth, int clientHeight) {
    int pixelWidth = clientWidth, pixelHeight = clientHeight;
    SDL_GetRendererOutputSize(renderer_.get(), &pixelWidth, &pixelHeight);
    scale_ = std::max(1, std::min(pixelWidth / std::max(1, clientWidth), pixelHeight / std::max(1, clientHeight)));
    int windowWidth = clientWidth, windowHeight = clientHeight;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    pointerScale_ = std::max(1, windowWidth / std::max(1, clientWidth));
}

// Rounds towards minus infinity, so that a release left of or above the
// window (the pointer is held while a button is down) stays outside.
SDL_Point FormWindow::ToDesign(int x, int y) const {
    const auto floorDiv = [](int value, int divisor) {
        return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
    };
    return {floorDiv(x, pointerScale_), floorDiv(y, pointerScale_)};
}

void FormWindow::SetIcon(const unsigned char* bmp, std::size_t size) {
    SDL_Surface* icon = DecodeBmpSurface(bmp, size);
    // The desktop shows the icon beside other programs' scaled ones.
    SDL_Surface* scaled = ScaledNearest(icon, scale_);
    SDL_FreeSurface(icon);
    SDL_SetWindowIcon(window_, scaled);
    SDL_FreeSurface(scaled);
}

}  // namespace pellamo::toolkit
