// The application's error box: the stop sign, the message and an OK button
// in a small dialog of its own, sized to the message and placed over the
// window it belongs to (or the middle of the screen), always wholly on it.
// Drawn by this toolkit, so it needs no X core fonts and no dialog program.
// On a scaled desktop it is drawn at the same scale as the game's window.
#pragma once

#include <string_view>

#include <SDL.h>

#include "toolkit/forms/Button.h"
#include "toolkit/forms/Form.h"
#include "toolkit/forms/Picture.h"

namespace pellamo::toolkit {

class ErrorBox final : public Form {
public:
    // Spacing around and between the parts, in pixels.
    static constexpr int Margin = 12;
    static constexpr int ButtonWidth = 75, ButtonHeight = 23;
    static constexpr int MinimumWidth = 180, MaximumTextWidth = 400;

    // Builds the box hidden; throws std::runtime_error when it cannot (no
    // font, no window). A screen reader reads `spoken`, the message in words
    // it can say, both as the box's text and with its OK button: a screen
    // reader that was busy with a click when the box came reads at least the
    // button that has the focus.
    ErrorBox(Application& app, std::string_view message, const Form* owner, std::string_view spoken);

    // Shows the box over its owner and gives it the keyboard.
    void Present();
    // Whether the player has closed the box.
    bool Closed() const { return closed_; }
    void Close() { closed_ = true; }

    // Return, keypad Enter, Space and Escape close the box.
    static bool ClosesTheBox(SDL_Keycode key);

    Picture Icon;
    Picture Text;
    Button Ok{"OK"};

private:
    struct Layout;
    ErrorBox(Application& app, Layout&& layout, const Form* owner);
    static Layout Measure(Application& app, std::string_view message, const Form* owner);
    static Layout MeasureAt(Application& app, std::string_view message, SDL_Rect screen, int scale);
    SDL_Point Placement() const;

    const Form* owner_;
    bool closed_ = false;
};

}  // namespace pellamo::toolkit
