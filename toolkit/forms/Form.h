// One top-level window with a fixed client size, a white background and the
// controls and timers the game adds to it.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>

#include "toolkit/forms/Control.h"
#include "toolkit/forms/FormAccessibility.h"
#include "toolkit/forms/FormWindow.h"
#include "toolkit/forms/MouseRouting.h"
#include "toolkit/forms/Timer.h"
#include "toolkit/forms/TimerQueue.h"

namespace pellamo::toolkit {

class Application;
class GameControllers;

class Form {
public:
    // The window starts hidden, centred, not resizable, with a client area of
    // exactly clientWidth x clientHeight design pixels, each drawn as a square
    // of Scale() x Scale() physical pixels. The scale is the desktop's (see
    // ScaleChoice.h) unless `scale` fixes it.
    Form(Application& app, int clientWidth, int clientHeight, std::string_view caption, FormKind kind = FormKind::Main,
         int scale = 0);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    // Neither is owned. Controls are drawn in the order added (later on top).
    // Each belongs to the one form it is added to and goes away before it;
    // adding it to a second form throws std::logic_error.
    void Add(Control& control);
    void Add(Timer& timer);

    void SetCaption(std::string_view utf8);
    const std::string& Caption() const { return caption_; }
    // A true-colour BMP held in memory; throws std::runtime_error on bad data.
    void SetIcon(const unsigned char* bmp, std::size_t size);

    // Called for every key press (including auto-repeat) that maps to a
    // virtual key (see Keys.h); other keys are ignored.
    std::function<void(int virtualKey)> OnKeyDown;
    // Called right after each frame has been presented, e.g. to do slow work
    // only once what the player should see is on screen.
    std::function<void()> OnPresented;

    // Called for every pad button pressed on the main form (PadButtons.h): a
    // stick push counts as the D-pad button of its direction.
    std::function<void(int padButton)> OnPadButton;

    // From a moment after this call gamepads reach OnPadButton, and a pad
    // plugged in later is found as the system tells of it (GameControllers.h).
    // Done once; later calls do nothing.
    void OpenGameControllers();
    // Null until OpenGameControllers.
    GameControllers* Controllers() const { return controllers_.get(); }

    // Does nothing once the program has been asked to end.
    void Show();
    bool Shown() const;
    // Draw and present now, e.g. to show a lit pad before a blocking sound;
    // a new name is told to a screen reader now too.
    void Repaint();
    // Ask the event loop to repaint once it has handled the current event.
    void Invalidate() { needsRepaint_ = true; }
    bool NeedsRepaint() const { return needsRepaint_; }

    // Physical pixels per design pixel, 1 or more. Controls keep design
    // units; they draw through ToPixels.
    int Scale() const { return window_.Scale(); }
    SDL_Rect ToPixels(int left, int top, int width, int height) const {
        return window_.ToPixels(left, top, width, height);
    }
    // Window coordinates per design pixel (FormWindow.h).
    int PointerScale() const { return window_.PointerScale(); }

    SDL_Window* Window() const { return window_.Window(); }
    SDL_Renderer* Renderer() const { return window_.Renderer(); }
    Application& App() const { return app_; }
    FormKind Kind() const { return kind_; }

    // How a screen reader reads the window: a frame (an alert for a dialog)
    // named by its caption, or by what the program last announced; a screen
    // reader speaks the name whenever it changes while the window is active.
    // The description is read with the name when the window becomes active.
    // Announce makes the window's name `text` and has it spoken, even when it
    // is the name already; it is told once the handler is done, or at once
    // by Repaint. An empty text gives the caption back.
    void Announce(std::string_view text);
    void SetAccessibleDescription(std::string_view text);
    std::string AccessibleName() const;
    // The control a screen reader treats as having the keyboard focus.
    void SetAccessibleFocus(Control& control);
    access::NodeId AccessibleId() const { return accessibility_.Id(); }
    // The window, and each of its controls a screen reader knows, as it is
    // now: with states and extents on the screen.
    access::NodeView AccessibleView() const { return accessibility_.View(); }
    std::optional<access::NodeView> AccessibleView(const Control& control) const {
        return accessibility_.View(control);
    }
    const std::vector<Control*>& Controls() const { return controls_; }
    bool HasKeyboardFocus() const;

    // For the event loop: mouse, keyboard and window events addressed to
    // this window, and the timers it runs (Add(Timer&)).
    void HandleEvent(const SDL_Event& event);
    TimerQueue& Timers() { return timers_; }
    // Called by a control that goes away before its form.
    void Remove(Control& control);

private:
    Application& app_;
    const FormKind kind_;
    std::string caption_;
    FormWindow window_;
    FormAccessibility accessibility_{*this};
    std::vector<Control*> controls_;
    TimerQueue timers_;
    MouseRouting mouse_;
    std::unique_ptr<GameControllers> controllers_;
    // Opens the pads a moment after OpenGameControllers.
    Timer padOpening_;
    bool needsRepaint_ = true;
};

}  // namespace pellamo::toolkit
