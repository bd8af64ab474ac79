/*
 * Draws a push button and turns a left release inside it into OnClick. Attached, run as the button
 * joins a form, renders the caption once at the form's scale; Paint then only centres that picture
 * on the face. Click, for screen readers, calls OnClick directly, past the mouse handler.
 */
#include "toolkit/forms/Button.h"

#include <climits>

#include "toolkit/forms/Application.h"
#include "toolkit/forms/Form.h"
#include "toolkit/input/Keys.h"
#include "toolkit/text/MessageText.h"

namespace pellamo::toolkit {
namespace {

constexpr SDL_Color Face{225, 225, 225, 255};
constexpr SDL_Color Border{0, 0, 0, 255};

}  // namespace

void Button::Attached() {
    Form* form = Owner();
    if (form == nullptr) {
        return;
    }
    // With INT_MAX as the wrap width the caption is not wrapped to fit; one wider than the button
    // runs over both sides.
    SDL_Surface* surface = RenderMessageText(form->App().MessageFont(form->Scale()), caption_, INT_MAX);
    textWidth_ = surface->w;
    textHeight_ = surface->h;
    try {
        text_.Make(form->Renderer(), *surface);
    } catch (...) {
        SDL_FreeSurface(surface);
        throw;
    }
    SDL_FreeSurface(surface);
    OnMouseUp = [this](int button, int x, int y) {
        // Coordinates are relative to the button, and a release may come from outside it. With
        // Width 80, x counts from 0 to 79.
        if (button == LeftButton && x >= 0 && y >= 0 && x < Width && y < Height && OnClick) {
            OnClick();
        }
    };
}

void Button::Paint(SDL_Renderer* renderer) const {
    const Form* form = Owner();
    if (form == nullptr) {
        return;
    }
    SDL_Renderer* target = renderer;
    // A border one design pixel wide, however large the form is drawn.
    const int border = form->Scale();
    const SDL_Rect face = form->ToPixels(Left, Top, Width, Height);
    // At scale 2 a face of 160 x 46 pixels leaves 156 x 42 inside.
    const SDL_Rect inside{face.x + border, face.y + border, face.w - 2 * border, face.h - 2 * border};
    SDL_SetRenderDrawColor(target, Border.r, Border.g, Border.b, Border.a);
    SDL_RenderFillRect(target, &face);
    SDL_SetRenderDrawColor(target, Face.r, Face.g, Face.b, Face.a);
    SDL_RenderFillRect(target, &inside);
    if (SDL_Texture* texture = text_.For(renderer)) {
        // The text's size is already in physical pixels, like face, so it is not scaled again.
        const SDL_Rect where{face.x + (face.w - textWidth_) / 2, face.y + (face.h - textHeight_) / 2, textWidth_,
                             textHeight_};
        SDL_RenderCopy(target, texture, nullptr, &where);
    }
}

std::optional<access::NodeView> Button::Accessible() const {
    access::NodeView view;
    view.role = access::Role::PushButton;
    view.name = caption_;
    view.description = AccessibleDescription();
    view.action = "click";
    return view;
}

bool Button::Click() {
    if (!OnClick) return false;
    OnClick();
    return true;
}

}  // namespace pellamo::toolkit
