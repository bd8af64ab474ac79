#include "toolkit/forms/Form.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "toolkit/desktop/DesktopScale.h"
#include "toolkit/desktop/DialogFrame.h"
#include "toolkit/drawing/Bitmap.h"
#include "toolkit/forms/Application.h"
#include "toolkit/input/GameControllers.h"
#include "toolkit/input/Keys.h"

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
        // The form's destructor does not run for a throwing constructor.
        SDL_DestroyWindow(window);
        throw std::runtime_error("Could not create the renderer: " + reason);
    }
    return renderer;
}

}  // namespace

Form::Form(Application& app, int clientWidth, int clientHeight, std::string_view caption, FormKind kind, int scale)
    : app_(app), kind_(kind), caption_(caption) {
    AskForSharpPixelsFast();
    // Under Wayland the compositor applies the output's scale, and shows
    // nothing but GPU buffers.
    const bool wayland = ScaledByCompositor();
    window_ = CreateHiddenWindow(caption_, clientWidth, clientHeight, kind);
    if (!wayland) {
        EnlargeToScale(app_, window_, clientWidth, clientHeight, scale);
    }
    AskForDialogFrame(window_);
    renderer_.reset(CreateRenderer(window_, wayland));
    TakeScaleFromPixels(clientWidth, clientHeight);
    if (kind == FormKind::Main) {
        BecomeMainFormIfFirst();
    }
    app_.Accessibility().Add(*this);
}

// Whoever enlarged the window, the pixels it really has decide the scale.
void Form::TakeScaleFromPixels(int clientWidth, int clientHeight) {
    int pixelWidth = clientWidth, pixelHeight = clientHeight;
    SDL_GetRendererOutputSize(renderer_.get(), &pixelWidth, &pixelHeight);
    scale_ = std::max(1, std::min(pixelWidth / std::max(1, clientWidth), pixelHeight / std::max(1, clientHeight)));
    int windowWidth = clientWidth, windowHeight = clientHeight;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    pointerScale_ = std::max(1, windowWidth / std::max(1, clientWidth));
}

void Form::BecomeMainFormIfFirst() {
    if (app_.mainForm_ == nullptr) {
        app_.mainForm_ = this;
    }
}

Form::~Form() {
    app_.Accessibility().Remove(*this);
    if (app_.mainForm_ == this) {
        app_.mainForm_ = nullptr;
    }
    for (Control* control : controls_) {
        control->form_ = nullptr;
    }
    renderer_.reset();
    SDL_DestroyWindow(window_);
}

void Form::Add(Control& control) {
    if (control.form_ == this) {
        return;
    }
    if (control.form_ != nullptr) {
        throw std::logic_error("a control is already on another form");
    }
    controls_.push_back(&control);
    control.form_ = this;
    try {
        control.Attached();
    } catch (...) {
        Remove(control);
        throw;
    }
    Invalidate();
}

void Form::Add(Timer& timer) { timers_.Add(timer); }

void Form::Remove(Control& control) {
    if (control.form_ != this) {
        return;
    }
    std::erase(controls_, &control);
    if (accessibleFocus_ == &control) accessibleFocus_ = nullptr;
    std::replace(mouseCapture_.begin(), mouseCapture_.end(), &control, static_cast<Control*>(nullptr));
    control.form_ = nullptr;
    Invalidate();
}

void Form::SetCaption(std::string_view utf8) {
    if (utf8 == caption_) {
        return;
    }
    caption_.assign(utf8);
    SDL_SetWindowTitle(window_, caption_.c_str());
    Invalidate();
    AccessibleNameChanged(accessibleId_);
}

void Form::Announce(std::string_view text) {
    std::string name(text);
    // A screen reader keeps quiet about a name set to what it already was; a
    // trailing space, which no synthesizer says, makes it a change.
    if (!name.empty() && name == reportedName_) name += ' ';
    if (name == announced_) return;
    announced_ = std::move(name);
    AccessibleNameChanged(accessibleId_);
}

void Form::SetAccessibleDescription(std::string_view text) {
    if (text == accessibleDescription_) return;
    accessibleDescription_.assign(text);
    descriptionChangePending_ = app_.Accessibility().Listener() != nullptr;
}

std::string Form::AccessibleName() const { return announced_.empty() ? caption_ : announced_; }

void Form::SetAccessibleFocus(Control& control) {
    if (accessibleFocus_ == &control) return;
    Control* previous = accessibleFocus_;
    accessibleFocus_ = &control;
    auto* listener = app_.Accessibility().Listener();
    if (listener == nullptr || !HasKeyboardFocus()) return;
    if (previous != nullptr) listener->StateChanged(previous->AccessibleId(), access::State::Focused, false);
    listener->StateChanged(control.AccessibleId(), access::State::Focused, true);
}

bool Form::HasKeyboardFocus() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }

access::NodeView Form::AccessibleView() const {
    access::NodeView view;
    view.role = kind_ == FormKind::Dialog ? access::Role::Alert : access::Role::Frame;
    view.name = AccessibleName();
    view.description = accessibleDescription_;
    view.states = {access::State::Enabled, access::State::Sensitive};
    if (Shown()) {
        view.states.Add(access::State::Showing);
        view.states.Add(access::State::Visible);
    }
    if (HasKeyboardFocus()) view.states.Add(access::State::Active);
    if (kind_ == FormKind::Dialog) view.states.Add(access::State::Modal);
    SDL_GetWindowPosition(window_, &view.extents.x, &view.extents.y);
    SDL_GetWindowSize(window_, &view.extents.width, &view.extents.height);
    return view;
}

std::optional<access::NodeView> Form::AccessibleView(const Control& control) const {
    std::optional<access::NodeView> view = control.Accessible();
    if (!view) return view;
    view->states.Add(access::State::Enabled);
    view->states.Add(access::State::Sensitive);
    if (control.Visible() && Shown()) {
        view->states.Add(access::State::Showing);
        view->states.Add(access::State::Visible);
    }
    if (view->role == access::Role::PushButton) view->states.Add(access::State::Focusable);
    if (accessibleFocus_ == &control && HasKeyboardFocus()) view->states.Add(access::State::Focused);
    // On the screen: the window's place plus the control's, in the window's pixels.
    SDL_GetWindowPosition(window_, &view->extents.x, &view->extents.y);
    view->extents.x += control.Left * pointerScale_;
    view->extents.y += control.Top * pointerScale_;
    view->extents.width = control.Width * pointerScale_;
    view->extents.height = control.Height * pointerScale_;
    return view;
}

void Form::AccessibleNameChanged(access::NodeId node) {
    auto* listener = app_.Accessibility().Listener();
    if (listener == nullptr) return;
    // A handler may set the caption and the status one after the other; a
    // screen reader would start on each and be cut off by the next, so the
    // window's name is reported once the handler is done (ReportNameChange).
    if (node == accessibleId_) {
        nameChangePending_ = true;
    } else {
        listener->NameChanged(node);
    }
}

// A screen reader may speak a change of the active window's description too
// (Orca 48 does), over what the window last announced. So a new description
// is told just before the window's next name, which is spoken over it at
// once, or while the window is not active; until then a screen reader that
// asks reads it anyway.
void Form::ReportNameChange() {
    auto* listener = app_.Accessibility().Listener();
    if (listener == nullptr) {
        nameChangePending_ = descriptionChangePending_ = false;
        return;
    }
    std::string name = AccessibleName();
    // A screen reader speaks a name only when it differs from the last one.
    const bool nameChanged = std::exchange(nameChangePending_, false) && name != reportedName_;
    if (descriptionChangePending_ && (nameChanged || !keyboardGained_)) {
        descriptionChangePending_ = false;
        listener->DescriptionChanged(accessibleId_);
    }
    if (!nameChanged) return;
    reportedName_ = std::move(name);
    listener->NameChanged(accessibleId_);
}

void Form::AccessibleShowingChanged(const Control& control) {
    auto* listener = app_.Accessibility().Listener();
    if (listener == nullptr || !control.Accessible()) return;
    const bool showing = control.Visible() && Shown();
    listener->StateChanged(control.AccessibleId(), access::State::Visible, control.Visible());
    listener->StateChanged(control.AccessibleId(), access::State::Showing, showing);
}

// The desktop gave this window the keyboard, or took it away: the window
// becomes the active one, and what has the focus in it is read.
void Form::AccessibleFocusChanged(bool gained) {
    if (std::exchange(keyboardGained_, gained) == gained) return;
    auto* listener = app_.Accessibility().Listener();
    if (listener == nullptr) return;
    listener->StateChanged(accessibleId_, access::State::Active, gained);
    if (gained) {
        listener->WindowActivated(accessibleId_);
        if (accessibleFocus_ != nullptr)
            listener->StateChanged(accessibleFocus_->AccessibleId(), access::State::Focused, true);
    } else {
        listener->WindowDeactivated(accessibleId_);
        ReportNameChange();
    }
}

void Form::SetIcon(const unsigned char* bmp, std::size_t size) {
    SDL_Surface* icon = DecodeBmpSurface(bmp, size);
    // The desktop shows the icon beside other programs' scaled ones.
    SDL_Surface* scaled = ScaledNearest(icon, scale_);
    SDL_FreeSurface(icon);
    SDL_SetWindowIcon(window_, scaled);
    SDL_FreeSurface(scaled);
}

void Form::Show() {
    if (app_.Terminated()) {
        return;
    }
    SDL_ShowWindow(window_);
    Repaint();
    if (auto* listener = app_.Accessibility().Listener()) {
        listener->WindowShown(accessibleId_);
        listener->ChildrenChanged(access::ApplicationNode);
    }
}

bool Form::Shown() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0; }

void Form::Repaint() {
    SDL_Renderer* renderer = renderer_.get();
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    for (const Control* control : controls_) {
        if (control->Visible()) {
            control->Paint(renderer);
        }
    }
    SDL_RenderPresent(renderer);
    needsRepaint_ = false;
    // What is heard goes with what is seen: a handler that shows a frame
    // before a blocking sound has its announcement spoken before it as well.
    ReportNameChange();
    if (OnPresented) {
        OnPresented();
    }
}

// ---- how the form hands mouse, keyboard, gamepad and window events to its controls ----
void Form::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Every press counts, including the second press of a double click.
            MouseDown(event.button);
            break;
        case SDL_MOUSEBUTTONUP:
            MouseUp(event.button);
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
                AccessibleFocusChanged(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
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
    // Waking the loop is most of what the check does: SDL looks for new
    // devices whenever it is asked for events, and announces them. Looking at
    // SDL's list as well picks up a pad whose announcement never reached us.
    padCheck_.Interval = GameControllers::OpenDelayMs;
    padCheck_.OnTimer = [this] {
        if (controllers_->IsOpen()) {
            controllers_->OpenNewPads();
        } else if (!controllers_->Open()) {
            padCheck_.SetEnabled(false);  // no pads this time, and no retrying
            return;
        }
        padCheck_.Interval = GameControllers::HotplugCheckMs;
    };
    Add(padCheck_);
    padCheck_.SetEnabled(true);
}

Control* Form::TopmostAt(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        if ((*it)->Visible() && (*it)->Contains(x, y)) {
            return *it;
        }
    }
    return nullptr;
}

// Rounds towards minus infinity, so that a release left of or above the
// window (the pointer is held while a button is down) stays outside.
SDL_Point Form::ToDesign(int x, int y) const {
    const auto floorDiv = [](int value, int divisor) {
        return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
    };
    return {floorDiv(x, pointerScale_), floorDiv(y, pointerScale_)};
}

void Form::MouseDown(const SDL_MouseButtonEvent& press) {
    if (press.button >= mouseCapture_.size()) {
        return;
    }
    const SDL_Point at = ToDesign(press.x, press.y);
    Control* target = TopmostAt(at.x, at.y);
    mouseCapture_[press.button] = target;
    if (target != nullptr && target->OnMouseDown) {
        target->OnMouseDown(press.button, at.x - target->Left, at.y - target->Top);
    }
}

void Form::MouseUp(const SDL_MouseButtonEvent& release) {
    if (release.button >= mouseCapture_.size()) {
        return;
    }
    Control* target = std::exchange(mouseCapture_[release.button], nullptr);
    if (target != nullptr && target->OnMouseUp) {
        const SDL_Point at = ToDesign(release.x, release.y);
        target->OnMouseUp(release.button, at.x - target->Left, at.y - target->Top);
    }
}

}  // namespace pellamo::toolkit
