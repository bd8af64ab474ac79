#include "toolkit/forms/Application.h"

#include <sys/prctl.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "toolkit/access/SessionBusAddress.h"
#include "toolkit/desktop/DesktopScale.h"
#include "toolkit/desktop/DisplayCheck.h"
#include "toolkit/desktop/ScreenSaver.h"
#include "toolkit/desktop/SessionBus.h"
#include "toolkit/desktop/XErrorReporting.h"
#include "toolkit/forms/ErrorBox.h"
#include "toolkit/forms/Form.h"
#include "toolkit/text/LabelFont.h"
#include "toolkit/text/UserCacheFolder.h"

namespace pellamo::toolkit {

Application::Application() {
    // The kernel may otherwise wake this thread up to 50 us late, or 0.1 % of
    // a long wait late, which shows up directly as timer lateness.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    // Xlib parses the locale's whole Compose table while SDL opens its input
    // method, the largest single cost of start-up; the game never takes text
    // input, so the table is never used. A user's own setting is kept.
    // Only for Xlib: xkbcommon, which reads the same variable under Wayland,
    // calls an empty file an error.
    if (std::getenv("DISPLAY") != nullptr) {
        setenv("XCOMPOSEFILE", "/dev/null", 0);
    }
    KeepDBusFromLaunchingABus();
    // Keep the desktop compositor on for such a small window, and let the
    // first click on an inactive window count as a press.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL then holds the pointer while a button is down, so a release outside
    // the window still reaches the control that took the press.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    // With frames drawn by libdecor, SDL 2.26 can crash on an event for a
    // window it has just destroyed (the error box); the compositor's own
    // frames, where it offers them, have no such fault.
    SDL_SetHint(SDL_HINT_VIDEO_WAYLAND_ALLOW_LIBDECOR, "0");
    ReportXErrorsOnStderr();
    LeaveScreenSaverAlone();
    // Any other subsystem is started by the part of the program that uses it.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw std::runtime_error(std::string("Could not start SDL: ") + SDL_GetError());
    }
    try {
        RequireDisplay();
    } catch (...) {
        SDL_Quit();  // the destructor does not run for a throwing constructor
        throw;
    }
    // The game reads keys, not text; an input method must not swallow them.
    SDL_StopTextInput();
    // After KeepDBusFromLaunchingABus: without a session bus both stay off.
    const std::optional<std::string> sessionBus = access::SessionBusAddressHere();
    accessService_ = std::make_unique<access::AccessibilityService>(accessibility_, sessionBus);
    screenSaver_ = std::make_unique<ScreenSaver>(sessionBus);
    loopSources_ = {accessService_.get(), screenSaver_.get()};
}

Application::~Application() {
    accessibility_.SetListener(nullptr);
    loopSources_.clear();
    screenSaver_.reset();
    accessService_.reset();
    labelFonts_.clear();
    messageFonts_.clear();
    SDL_Quit();
}

void Application::SetTitle(std::string_view title) {
    title_.assign(title);
    // The name SDL gives the desktop for the program wherever it names it
    // itself: the sound server's client, the screen saver's inhibitor.
    SDL_SetHint(SDL_HINT_APP_NAME, title_.c_str());
}

TTF_Font* Application::LabelFont(int scale) {
    auto& font = labelFonts_[scale];
    if (!font) {
        font = std::make_unique<toolkit::LabelFont>(LabelFontRequest(), TTF_STYLE_BOLD, LabelFontPixels * scale,
                                                    UserCacheFolder(title_));
    }
    return font->Get();
}

TTF_Font* Application::MessageFont(int scale) {
    auto& font = messageFonts_[scale];
    if (!font) {
        font = std::make_unique<toolkit::LabelFont>(LabelFontRequest(), TTF_STYLE_NORMAL, LabelFontPixels * scale,
                                                    UserCacheFolder(title_));
    }
    return font->Get();
}

const DesktopScaleHints& Application::ScaleHints(SDL_Window* window) {
    if (scaleHints_) {
        return *scaleHints_;
    }
    if (window == nullptr && mainForm_ != nullptr) {
        window = mainForm_->Window();
    }
    if (window != nullptr) {
        scaleHints_ = ReadDesktopScaleHints(window);
        return *scaleHints_;
    }
    // Only an error box before any window gets here; the X resources are
    // reached through a window, so a hidden one is made for the moment.
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
    scaleHints_ = ReadDesktopScaleHints(probe);
    if (probe != nullptr) {
        SDL_DestroyWindow(probe);
    }
    return *scaleHints_;
}

void Application::HoldOffScreenSaver(const std::string& activity) {
    screenSaverActivity_ = activity;
    screenSaver_->HoldOff(mainForm_ != nullptr ? mainForm_->Window() : nullptr, title_, screenSaverActivity_);
}

void Application::LetScreenSaverRun() {
    screenSaverActivity_.clear();
    screenSaver_->Release(mainForm_ != nullptr ? mainForm_->Window() : nullptr);
}

void Application::Run(Form& mainForm) {
    mainForm_ = &mainForm;
    if (!mainForm.Shown()) {
        Guarded([&] { mainForm.Show(); });
    }
    loop_.Run();
}

void Application::ShowError(std::string_view message, Form* owner) {
    const std::string text(message);
    // What the message is signed with on standard error.
    const char* signature = title_.empty() ? "Error" : title_.c_str();
    // Also on standard error, for a player who started the program from a
    // terminal, and for when no box can be shown.
    std::fprintf(stderr, "%s: %s\n", signature, text.c_str());
    // The box waits for the player before the loop paints again; what the
    // handler changed just before the error must already show behind it.
    if (owner != nullptr && owner->Shown() && owner->NeedsRepaint()) {
        try {
            owner->Repaint();
        } catch (const std::exception&) {
            // The box matters more than the frame behind it.
        }
    }
    if (terminated_) {
        return;  // a program on its way out opens no new window
    }
    bool shown = false;
    try {
        ErrorBox box(*this, text, owner, SpokenMessage ? SpokenMessage(text) : text);
        box.Present();
        shown = true;
        if (OnErrorBoxShown) {
            OnErrorBoxShown(box);
        }
        // A player reading the box is not playing: the screen saver and
        // the lock come back as without the program until it is closed.
        const std::string heldFor = screenSaverActivity_;
        LetScreenSaverRun();
        loop_.RunModal(box);
        if (!heldFor.empty() && !terminated_) HoldOffScreenSaver(heldFor);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: (no error box: %s)\n", signature, error.what());
    }
    if (shown && OnErrorBoxClosed) OnErrorBoxClosed();
}

}  // namespace pellamo::toolkit
