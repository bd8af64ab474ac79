#include "toolkit/forms/Form.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "toolkit/forms/Application.h"
#include "toolkit/input/GameControllers.h"
#include "toolkit/input/Keys.h"

namespace pellamo::toolkit {

Form::Form(Application& app, int clientWidth, int clientHeight, std::string_view caption, FormKind kind, int scale)
    : app_(app), kind_(kind), caption_(caption), window_(app, clientWidth, clientHeight, caption_, kind, scale) {
    if (kind == FormKind::Main) {
        app_.OfferMainForm(*this);
    }
    app_.Accessibility().Add(*this);
}

Form::~Form() {
    app_.Accessibility().Remove(*this);
    app_.FormGone(*this);
    for (Control* control : controls_) {
        control->LeaveForm();
    }
}

void Form::Add(Control& control) {
    if (control.Owner() == this) {
        return;
    }
    if (control.Owner() != nullptr) {
        throw std::logic_error("a control is already on another form");
    }
    controls_.push_back(&control);
    try {
        control.JoinForm(*this);
    } catch (...) {
        std::erase(controls_, &control);
        throw;
    }
    Invalidate();
}

void Form::Add(Timer& timer) { timers_.Add(timer); }

void Form::Remove(Control& control) {
    if (control.Owner() != this) {
        return;
    }
    std::erase(controls_, &control);
    accessibility_.Forget(control);
    mouse_.Forget(control);
    control.LeaveForm();
    Invalidate();
}

void Form::SetCaption(std::string_view utf8) {
    if (utf8 == caption_) {
        return;
    }
    caption_.assign(utf8);
    SDL_SetWindowTitle(Window(), caption_.c_str());
    Invalidate();
}

void Form::SetIcon(const unsigned char* bmp, std::size_t size) { window_.SetIcon(bmp, size); }

void Form::Announce(std::string_view text) {
    accessibility_.Announce(text, app_.Accessibility().ToldName(AccessibleId()));
}

void Form::SetAccessibleDescription(std::string_view text) { accessibility_.SetDescription(text); }

std::string Form::AccessibleName() const { return accessibility_.Name(); }

void Form::SetAccessibleFocus(Control& control) { accessibility_.SetFocus(control); }

bool Form::HasKeyboardFocus() const { return window_.HasKeyboardFocus(); }

void Form::Show() {
    if (app_.Terminated()) {
        return;
    }
    SDL_ShowWindow(Window());
    // Repaint reports the window shown.
    Repaint();
}

bool Form::Shown() const { return window_.Shown(); }

void Form::Repaint() {
    SDL_Renderer* renderer = Renderer();
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    for (const Control* control : controls_) {
        if (control->Visible()) {
            control->Draw(renderer);
        }
    }
    SDL_RenderPresent(renderer);
    needsRepaint_ = false;
    // What is heard goes with what is seen: a handler that shows a frame
    // before a blocking sound has its announcement spoken before it as well.
    app_.Accessibility().ReportChanges(*this);
    if (OnPresented) {
        OnPresented();
    }
}

// ---- how the form hands mouse, keyboard, gamepad and window events to its controls ----
void Form::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Every press counts, including the second press of a double click.
            mouse_.Press(controls_, window_, event.button);
            break;
        case SDL_MOUSEBUTTONUP:
            mouse_.Release(window_, event.button);
            break;
        case SDL_KEYDOWN:
            if (const int key = VirtualKeyFromSdl(event.key.keysym.sym); key != 0 && OnKeyDown) {
                OnKeyDown(key);
            }
            break;
        case SDL_WINDOWEVENT:
            // A Wayland compositor drops what a window shows before it has placed
            // it, and the move that places it is the last of these to arrive.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SHOWN ||
                event.window.event == SDL_WINDOWEVENT_MOVED) {
                Invalidate();
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                       event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The window becomes the active one, or no longer is, and what
                // has the focus in it is read.
                if (accessibility_.SetKeyboard(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED))
                    app_.Accessibility().ReportChanges(*this);
            }
            break;
        default:
            if (controllers_) {
                if (const int button = controllers_->Take(event); button != 0 && OnPadButton) {
                    OnPadButton(button);
                }
            }
            break;
    }
}

void Form::OpenGameControllers() {
    if (controllers_) {
        return;
    }
    controllers_ = std::make_unique<GameControllers>();
    // Once open, the layer wakes the loop itself when the system tells of a
    // device coming or going (DeviceArrivals.h): nothing is looked at while
    // nothing happens.
    padOpening_.Interval = GameControllers::OpenDelayMs;
    padOpening_.OnTimer = [this] {
        padOpening_.SetEnabled(false);
        controllers_->Open();  // without pads, device nodes or udev, the game simply plays without them
    };
    Add(padOpening_);
    padOpening_.SetEnabled(true);
}

}  // namespace pellamo::toolkit
