#include "toolkit/forms/ErrorBox.h"

#include <algorithm>
#include <memory>

#include "toolkit/desktop/DesktopScale.h"
#include "toolkit/forms/Application.h"
#include "toolkit/text/MessageText.h"

namespace pellamo::toolkit {
namespace {

constexpr int IconSize = 32;
constexpr int TextLeft = ErrorBox::Margin + IconSize + ErrorBox::Margin;
// The smallest box: one line of text beside the icon, and the button.
constexpr int MinimumHeight =
    ErrorBox::Margin + IconSize + ErrorBox::Margin + ErrorBox::ButtonHeight + ErrorBox::Margin;

bool IsShown(const Form* form) { return form != nullptr && form->Shown(); }

}  // namespace

struct ErrorBox::Layout {
    // Freed here unless the Text picture has taken it.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> text{nullptr, SDL_FreeSurface};
    int scale = 1;
    // In design pixels, like the main window's.
    int width = 0, height = 0;
    int textTop = 0;
    int buttonTop = 0;
};

// The box at one scale: the text drawn at that scale's font size, the rest
// in design pixels around it.
ErrorBox::Layout ErrorBox::MeasureAt(Application& app, std::string_view message, SDL_Rect screen, int scale) {
    // Narrow screens get a narrower box, so that it still fits on them.
    const int roomForText = screen.w > 0 ? screen.w / scale - TextLeft - Margin : MaximumTextWidth;
    const int wrapWidth = std::clamp(roomForText, IconSize, MaximumTextWidth);

    Layout layout;
    layout.scale = scale;
    layout.text.reset(RenderMessageText(app.MessageFont(scale), message, wrapWidth * scale));
    const int textWidth = (layout.text->w + scale - 1) / scale;
    const int textHeight = (layout.text->h + scale - 1) / scale;
    const int rowHeight = std::max(IconSize, textHeight);
    layout.textTop = Margin + (rowHeight - textHeight) / 2;
    layout.buttonTop = Margin + rowHeight + Margin;
    layout.width = std::max({MinimumWidth, TextLeft + textWidth + Margin, ButtonWidth + 2 * Margin});
    layout.height = layout.buttonTop + ButtonHeight + Margin;
    return layout;
}

// The owner's scale (else the desktop's), or the largest smaller one at
// which the whole box fits on the screen.
ErrorBox::Layout ErrorBox::Measure(Application& app, std::string_view message, const Form* owner) {
    const SDL_Rect screen = UsableBounds(IsShown(owner) ? owner->Window() : nullptr);
    const int wanted = owner != nullptr ? owner->Scale() : WantedScale(app.ScaleHints());
    int scale = FittingScale(wanted, {MinimumWidth, MinimumHeight}, {screen.w, screen.h});
    for (;; --scale) {
        Layout layout = MeasureAt(app, message, screen, scale);
        const bool fits = layout.width * scale <= screen.w && layout.height * scale <= screen.h;
        if (scale == 1 || fits) {
            return layout;
        }
    }
}

ErrorBox::ErrorBox(Application& app, std::string_view message, const Form* owner, std::string_view spoken)
    : ErrorBox(app, Measure(app, message, owner), owner) {
    // The message is a picture of its text; a screen reader reads the text.
    Text.SetAccessible(access::Role::Label, spoken);
    Ok.SetAccessibleDescription(spoken);
    SetAccessibleFocus(Ok);
}

ErrorBox::ErrorBox(Application& app, Layout&& layout, const Form* owner)
    : Form(app, layout.width, layout.height, app.Title(), FormKind::Dialog, layout.scale), owner_(owner) {
    Text.Take(layout.text.release(), layout.scale);
    Text.Left = TextLeft;
    Text.Top = layout.textTop;
    const std::span<const unsigned char> picture = app.ErrorPicture();
    if (!picture.empty()) Icon.LoadBmp(picture.data(), picture.size());
    Icon.Left = Margin;
    Icon.Top = Margin;
    Ok.Left = (layout.width - ButtonWidth) / 2;
    Ok.Top = layout.buttonTop;
    Ok.Width = ButtonWidth;
    Ok.Height = ButtonHeight;
    Ok.OnClick = [this] { Close(); };
    Add(Icon);
    Add(Text);
    Add(Ok);
}

bool ErrorBox::ClosesTheBox(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE || key == SDLK_ESCAPE;
}

// Centred over the owner when it is on screen, else over the screen; then
// pushed back inside the screen's usable area wherever it would stick out.
SDL_Point ErrorBox::Placement() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(Window(), &width, &height);
    const bool overOwner = IsShown(owner_);
    const SDL_Rect screen = UsableBounds(overOwner ? owner_->Window() : nullptr);
    SDL_Rect over = screen;
    if (overOwner) {
        SDL_GetWindowPosition(owner_->Window(), &over.x, &over.y);
        SDL_GetWindowSize(owner_->Window(), &over.w, &over.h);
    }
    SDL_Point place{over.x + (over.w - width) / 2, over.y + (over.h - height) / 2};
    // A window manager's frame needs room too, where it says how much.
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(Window(), &top, &left, &bottom, &right);
    place.x = std::max(screen.x + left, std::min(place.x, screen.x + screen.w - width - right));
    place.y = std::max(screen.y + top, std::min(place.y, screen.y + screen.h - height - bottom));
    return place;
}

void ErrorBox::Present() {
    if (IsShown(owner_)) {
        // Keeps the box above its owner under a window manager.
        SDL_SetWindowModalFor(Window(), owner_->Window());
    }
    SDL_Point place = Placement();
    SDL_SetWindowPosition(Window(), place.x, place.y);
    Show();
    // Only now does a window manager say how wide its frame is.
    const SDL_Point framed = Placement();
    if (framed.x != place.x || framed.y != place.y) {
        SDL_SetWindowPosition(Window(), framed.x, framed.y);
    }
    SDL_RaiseWindow(Window());
    // Without a window manager nobody else hands the box the keyboard.
    SDL_SetWindowInputFocus(Window());
}

}  // namespace pellamo::toolkit
