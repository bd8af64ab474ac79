// A form's window on the desktop: the SDL window made hidden and centred at
// the desktop's scale, the renderer that draws into it, and the conversions
// between the form's design pixels and the window's pixels.
#pragma once

#include <memory>
#include <string>

#include <SDL.h>

namespace pellamo::toolkit {

class Application;

// A main window shows in the task bar; a dialog (the error box) stays with the
// window it belongs to. Both have a dialog frame: title bar and close box.
enum class FormKind { Main, Dialog };

class FormWindow {
public:
    // Hidden, centred, not resizable, with a client area of exactly
    // clientWidth x clientHeight design pixels, each drawn as a square of
    // Scale() x Scale() physical pixels. The scale is the desktop's (see
    // ScaleChoice.h) unless `scale` (above 0) fixes it. Throws
    // std::runtime_error with SDL's reason when it cannot.
    FormWindow(Application& app, int clientWidth, int clientHeight, const std::string& caption, FormKind kind,
               int scale);
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;
    ~FormWindow();

    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_.get(); }

    // Physical pixels per design pixel, 1 or more.
    int Scale() const { return scale_; }
    // Window coordinates per design pixel: the scale on X11, where the window
    // itself is enlarged; 1 on Wayland, where the compositor enlarges it.
    int PointerScale() const { return pointerScale_; }
    SDL_Rect ToPixels(int left, int top, int width, int height) const {
        return {left * scale_, top * scale_, width * scale_, height * scale_};
    }
    // A pointer position in the window's coordinates, in design pixels.
    SDL_Point ToDesign(int x, int y) const;

    bool Shown() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0; }
    bool HasKeyboardFocus() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }
    // A true-colour BMP held in memory, enlarged to the scale; throws
    // std::runtime_error on bad data.
    void SetIcon(const unsigned char* bmp, std::size_t size);

private:
    void TakeScaleFromPixels(int clientWidth, int clientHeight);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> renderer_{nullptr, SDL_DestroyRenderer};
    int scale_ = 1;
    int pointerScale_ = 1;
};

}  // namespace pellamo::toolkit
