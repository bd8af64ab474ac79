// The program's SDL session: its title, the event loop that drives every form
// and timer, and the standard error box.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellamo::toolkit {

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
    // Handle everything already queued, fire due timers and repaint what
    // changed, without waiting.
    void ProcessPending();
    void HandleEvent(const SDL_Event& event);

    // Prints the message to stderr, brings the owner's picture up to date and
    // blocks until the box is closed (where a box can be shown at all).
    void ShowError(std::string_view message, Form* owner = nullptr) const;

    // Ends Run once the current event has been handled.
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }

    // The font shared by all labels, opened the first time a label needs it;
    // throws std::runtime_error naming the package to install if it is missing.
    TTF_Font* LabelFont();

private:
    friend class Form;

    using Clock = std::chrono::steady_clock;

    bool WaitForEvent(SDL_Event& event) const;
    std::optional<Clock::time_point> NearestDeadline() const;
    void FireDueTimers();
    void RepaintChangedForms();
    Form* FormFor(std::uint32_t windowId) const;
    template <class Handler>
    void Guarded(Handler&& handler);

    std::string title_;
    bool terminated_ = false;
    Form* mainForm_ = nullptr;
    std::vector<Form*> forms_;
    std::unique_ptr<toolkit::LabelFont> labelFont_;
    std::uint64_t timerPass_ = 0;
};

}  // namespace pellamo::toolkit
