// The program's SDL session: its title, its fonts, the desktop's scale, the
// game's one window and the standard error box; the event loop that drives
// them is EventLoop's.
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "toolkit/access/AccessibilityService.h"
#include "toolkit/desktop/ScaleChoice.h"
#include "toolkit/desktop/ScreenSaver.h"
#include "toolkit/forms/AccessibleWindows.h"
#include "toolkit/forms/EventLoop.h"

namespace pellamo::toolkit {

class ErrorBox;
class Form;
class LabelFont;

class Application {
public:
    // Starts SDL video and events; throws std::runtime_error with SDL's reason,
    // or "cannot open a display: ..." when SDL found no screen to show on.
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    void SetTitle(std::string_view title);
    const std::string& Title() const { return title_; }

    // Shows the main form if it is hidden and handles events and timers until
    // it is closed or the program is asked to quit. An exception escaping an
    // event or timer handler is shown in the error box and the loop goes on.
    void Run(Form& mainForm);
    void HandleEvent(const SDL_Event& event) { loop_.HandleEvent(event); }

    // Prints the message to stderr, brings the owner's picture up to date and
    // shows it in the error box until the player closes the box. Meanwhile no
    // window takes input and no timer fires; a quit request (SIGTERM, SIGINT,
    // the close box of any other window) ends the box and the program. Where
    // no box can be made, stderr is all.
    void ShowError(std::string_view message, Form* owner = nullptr);
    // The words a screen reader says for a message shown in the error box,
    // where they differ from the message (characters a speech synthesizer
    // cannot read); unset, the message itself.
    std::function<std::string(std::string_view message)> SpokenMessage;
    // Called once the box is on screen, before it waits for the player.
    std::function<void(ErrorBox& box)> OnErrorBoxShown;
    // Called once a box that was shown is gone, closed or ended by a quit.
    std::function<void()> OnErrorBoxClosed;

    // While a round plays the player may answer with a gamepad, which the
    // X server never sees, so the screen saver, blanking and lock are held
    // off, naming the program (its title) and the activity to the desktop;
    // otherwise, and while an error box is up, they work as without it.
    void HoldOffScreenSaver(const std::string& activity);
    void LetScreenSaverRun();

    // Ends Run once the current event has been handled.
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }

    // The game's one window: the first main form made, or the one Run shows.
    Form* MainForm() const { return mainForm_; }
    // Called by each main form as it is made, and by every form as it goes:
    // the first becomes the main form, and one that goes is no longer it.
    void OfferMainForm(Form& form) {
        if (mainForm_ == nullptr) mainForm_ = &form;
    }
    void FormGone(const Form& form) {
        if (mainForm_ == &form) mainForm_ = nullptr;
    }
    // Its windows and controls as a screen reader reads them, and the service
    // that serves them to screen readers while one is in use.
    AccessibleWindows& Accessibility() { return accessibility_; }
    access::AccessibilityService& AccessService() { return *accessService_; }
    // What the event loop serves besides the windows: the screen readers'
    // and the screen saver service's bus connections.
    std::span<LoopSource* const> LoopSources() const { return loopSources_; }
    // Runs a handler; an exception escaping it is shown in the error box.
    template <class Handler>
    void Guarded(Handler&& handler) {
        try {
            handler();
        } catch (const std::exception& error) {
            ShowError(error.what(), mainForm_);
        }
    }

    // The ink every label is drawn in: black, unless the program has its own.
    void SetLabelColour(SDL_Color colour) { labelColour_ = colour; }
    SDL_Color LabelColour() const { return labelColour_; }
    // The picture the error box shows beside its message, as BMP bytes that
    // live as long as the application; none unless the program hands one.
    void SetErrorPicture(std::span<const unsigned char> bmp) { errorPicture_ = bmp; }
    std::span<const unsigned char> ErrorPicture() const { return errorPicture_; }

    // The font shared by all labels at 12 x scale pixels, opened the first
    // time a label needs it; throws std::runtime_error naming the package to
    // install if it is missing. Fontconfig's answer is kept in the user's
    // cache folder named after the title (UserCacheFolder), so a program sets
    // its title first; without one, fontconfig is asked every time.
    TTF_Font* LabelFont(int scale = 1);
    // The same family, upright, for the error box; the same error when missing.
    TTF_Font* MessageFont(int scale = 1);

    // What the desktop says about its scale, read once from the display of
    // the given window (or of the main form's) and kept, so that the game's
    // window and its error box agree.
    const DesktopScaleHints& ScaleHints(SDL_Window* window = nullptr);

private:
    std::string title_;
    SDL_Color labelColour_{0, 0, 0, 255};
    std::span<const unsigned char> errorPicture_;
    bool terminated_ = false;
    Form* mainForm_ = nullptr;
    AccessibleWindows accessibility_{*this};
    std::unique_ptr<access::AccessibilityService> accessService_;
    std::unique_ptr<ScreenSaver> screenSaver_;
    std::vector<LoopSource*> loopSources_;
    // Empty while the screen saver may run.
    std::string screenSaverActivity_;
    EventLoop loop_{*this};
    // By scale; in practice one entry each.
    std::map<int, std::unique_ptr<toolkit::LabelFont>> labelFonts_;
    std::map<int, std::unique_ptr<toolkit::LabelFont>> messageFonts_;
    std::optional<DesktopScaleHints> scaleHints_;
};

}  // namespace pellamo::toolkit
