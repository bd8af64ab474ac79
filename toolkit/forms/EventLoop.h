// The one event loop: it waits for SDL's next event or the main form's next
// timer, hands each event to the form it is for, fires due timers and
// repaints what changed. The error box is a modal state of the same loop:
// while one is up only the box takes input and no timer fires, and every
// other event (quit, close, repaint, a pad coming or going) is handled the
// way it always is.
#pragma once

#include <SDL.h>

namespace pellamo::toolkit {

class Application;
class ErrorBox;
class Form;

class EventLoop {
public:
    explicit EventLoop(Application& app) : app_(app) {}
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Until the program is asked to end.
    void Run();
    // Until the box is closed or the program is asked to end.
    void RunModal(ErrorBox& box);
    void HandleEvent(const SDL_Event& event);

private:
    void Step();
    // True with an event; false once the nearest timer is due (or a wait
    // ended early: the caller simply asks again).
    bool WaitForEvent(SDL_Event& event) const;
    bool PadsCanPlay() const;
    void HandleWhileModal(const SDL_Event& event, Form* main);
    void ClickForScreenReader(const SDL_Event& event);
    void FireDueTimers();
    void RepaintWhatChanged();

    Application& app_;
    ErrorBox* modal_ = nullptr;
};

}  // namespace pellamo::toolkit
