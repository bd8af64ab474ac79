#include "ErrorBox.h"

#include "Application.h"
#include "Art.h"
#include "MessageText.h"

#include <algorithm>
#include <memory>

namespace pellamo::toolkit {
namespace {

constexpr int IconSize = 32;
constexpr int TextLeft = ErrorBox::Margin + IconSize + ErrorBox::Margin;

// The usable area of the display the window is on, or of the first one.
SDL_Rect UsableBounds(SDL_Window* window)
{
    int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
    if (display < 0) {
        display = 0;
    }
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
        SDL_GetDisplayBounds(display, &bounds);
    }
    return bounds;
}

bool IsShown(const Form* form)
{
    return form != nullptr && form->Shown();
}

}  // namespace

struct ErrorBox::Layout {
    // Freed here unless the Text picture has taken it.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> text{nullptr, SDL_FreeSurface};
    int width = 0, height = 0;
    int textTop = 0;
    int buttonTop = 0;
};

ErrorBox::Layout ErrorBox::Measure(Application& app, std::string_view message, const Form* owner)
{
    // Narrow screens get a narrower box, so that it still fits on them.
    const SDL_Rect screen = UsableBounds(IsShown(owner) ? owner->Window() : nullptr);
    const int roomForText = screen.w > 0 ? screen.w - TextLeft - Margin : MaximumTextWidth;
    const int wrapWidth = std::clamp(roomForText, IconSize, MaximumTextWidth);

    Layout layout;
    layout.text.reset(RenderMessageText(app.MessageFont(), message, wrapWidth));
    const int textHeight = layout.text->h;
    const int rowHeight = std::max(IconSize, textHeight);
    layout.textTop = Margin + (rowHeight - textHeight) / 2;
    layout.buttonTop = Margin + rowHeight + Margin;
    layout.width = std::max({MinimumWidth, TextLeft + layout.text->w + Margin, ButtonWidth + 2 * Margin});
    layout.height = layout.buttonTop + ButtonHeight + Margin;
    return layout;
}

ErrorBox::ErrorBox(Application& app, std::string_view message, const Form* owner)
    : ErrorBox(app, Measure(app, message, owner), owner)
{
}

ErrorBox::ErrorBox(Application& app, Layout&& layout, const Form* owner)
    : Form(app, layout.width, layout.height, app.Title(), FormKind::Dialog), owner_(owner)
{
    Text.Take(layout.text.release());
    Text.Left = TextLeft;
    Text.Top = layout.textTop;
    const art::Blob stop = art::StopPicture();
    Icon.LoadBmp(stop.data, stop.size);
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

bool ErrorBox::ClosesTheBox(SDL_Keycode key)
{
    return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE || key == SDLK_ESCAPE;
}

// Centred over the owner when it is on screen, else over the screen; then
// pushed back inside the screen's usable area wherever it would stick out.
SDL_Point ErrorBox::Placement() const
{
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

void ErrorBox::Present()
{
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
