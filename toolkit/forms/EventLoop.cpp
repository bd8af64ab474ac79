#include "toolkit/forms/EventLoop.h"

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "toolkit/events/DisplayWait.h"
#include "toolkit/events/EventWindow.h"
#include "toolkit/forms/Application.h"
#include "toolkit/forms/ErrorBox.h"
#include "toolkit/forms/Form.h"
#include "toolkit/input/GameControllers.h"

namespace pellamo::toolkit {
namespace {

using Clock = std::chrono::steady_clock;

// Below this much time left, SDL's millisecond timeout could overshoot the
// deadline, so the rest is slept precisely instead.
constexpr auto PreciseStretch = std::chrono::microseconds(1500);

// steady_clock is CLOCK_MONOTONIC on Linux, so its time points can be handed
// to the kernel as an absolute deadline, which a signal cannot stretch.
void SleepUntil(Clock::time_point deadline) {
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch());
    timespec until{};
    until.tv_sec = static_cast<time_t>(sinceEpoch.count() / 1'000'000'000);
    until.tv_nsec = static_cast<long>(sinceEpoch.count() % 1'000'000'000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

}  // namespace

void EventLoop::Run() {
    while (!app_.Terminated()) Step();
}

void EventLoop::RunModal(ErrorBox& box) {
    ErrorBox* outer = std::exchange(modal_, &box);
    while (!box.Closed() && !app_.Terminated()) Step();
    modal_ = outer;
}

void EventLoop::Step() {
    SDL_Event event;
    const bool got = WaitForEvent(event);
    // Changes are reported only while a screen reader is served.
    access::AccessibilityService& service = app_.AccessService();
    app_.Accessibility().SetListener(service.Serving() ? &service.Events() : nullptr);
    if (got) HandleEvent(event);
    if (app_.Terminated()) return;  // no timer may fire after the window was closed
    if (modal_ == nullptr) FireDueTimers();
    RepaintWhatChanged();
    app_.Accessibility().ReportChanges();
}

void EventLoop::HandleEvent(const SDL_Event& event) {
    Form* main = app_.MainForm();
    const std::uint32_t windowId = WindowIdOf(event);
    const auto isMain = [&] { return main != nullptr && windowId != 0 && SDL_GetWindowID(main->Window()) == windowId; };
    if (event.type == SDL_QUIT) {
        app_.Terminate();
        return;
    }
    if (AccessibleWindows::IsClick(event)) {
        ClickForScreenReader(event);
        return;
    }
    if (modal_ != nullptr) {
        HandleWhileModal(event, main);
        return;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
        if (isMain()) app_.Terminate();
        return;
    }
    // An event for no window (a gamepad's) plays the game's window.
    if (main != nullptr && (windowId == 0 || isMain())) {
        app_.Guarded([&] { main->HandleEvent(event); });
    }
}

// Only the box takes input. A close request for another window ends the
// program, which ends the box too; the owner still repaints, and pads still
// come and go, but nothing else reaches it.
void EventLoop::HandleWhileModal(const SDL_Event& event, Form* main) {
    ErrorBox& box = *modal_;
    const std::uint32_t windowId = WindowIdOf(event);
    const bool forBox = windowId != 0 && windowId == SDL_GetWindowID(box.Window());
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
        if (forBox) {
            box.Close();
        } else {
            app_.Terminate();
        }
    } else if (forBox) {
        if (event.type == SDL_KEYDOWN) {
            if (event.key.repeat == 0 && ErrorBox::ClosesTheBox(event.key.keysym.sym)) box.Close();
        } else {
            box.HandleEvent(event);
        }
    } else if (main != nullptr && main->Controllers() != nullptr && windowId == 0) {
        main->Controllers()->Take(event);  // a pad's press is dropped, its arrival or departure kept
    } else if (main != nullptr && event.type == SDL_WINDOWEVENT && windowId == SDL_GetWindowID(main->Window())) {
        main->HandleEvent(event);
    }
}

// While an error box is up only its own controls take clicks, as with the mouse.
void EventLoop::ClickForScreenReader(const SDL_Event& event) {
    Control* control = nullptr;
    Form* form = app_.Accessibility().FormOf(static_cast<access::NodeId>(event.user.code), &control);
    if (form == nullptr || (modal_ != nullptr && form != modal_)) return;
    app_.Guarded([&] { app_.Accessibility().Click(event); });
}

// SDL drops a pad's input while no window of the game's has the keyboard
// focus, unless told to keep it; reading the pads then is wasted work.
bool EventLoop::PadsCanPlay() const {
    const Form* main = app_.MainForm();
    if (modal_ != nullptr || main == nullptr || main->Controllers() == nullptr || main->Controllers()->Count() == 0) {
        return false;
    }
    return (SDL_GetWindowFlags(main->Window()) & SDL_WINDOW_INPUT_FOCUS) != 0 ||
           SDL_GetHintBoolean(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, SDL_FALSE);
}

// SDL's wait only counts whole milliseconds, so it covers all but the last
// stretch before a deadline, which is slept to the nanosecond. With no timer
// running it blocks without any periodic wake-up, so an idle window costs no CPU.
bool EventLoop::WaitForEvent(SDL_Event& event) const {
    Form* main = app_.MainForm();
    const auto deadline =
        modal_ == nullptr && main != nullptr ? main->Timers().NearestDeadline() : std::optional<Clock::time_point>{};
    SDL_Window* window = modal_ != nullptr ? modal_->Window() : main != nullptr ? main->Window() : nullptr;
    // The news of pads coming is watched even while their input does not
    // count, so that the list of pads is right when it does again.
    GameControllers* pads = main != nullptr && main->Controllers() != nullptr && main->Controllers()->IsOpen()
                                ? main->Controllers()
                                : nullptr;
    const bool padInput = PadsCanPlay();
    if (!deadline) {
        if (WaitOnDisplay(event, -1, window, pads, app_.LoopSources(), padInput) != 1) {
            throw std::runtime_error(std::string("Waiting for events failed: ") + SDL_GetError());
        }
        return true;
    }
    const auto left = *deadline - Clock::now();
    if (left > PreciseStretch) {
        // One millisecond short of the deadline, since SDL may round its wait up.
        const auto wholeMs = std::chrono::duration_cast<std::chrono::milliseconds>(left).count() - 1;
        const int wait = static_cast<int>(std::clamp<long long>(wholeMs, 1, INT_MAX));
        return WaitOnDisplay(event, wait, window, pads, app_.LoopSources(), padInput) == 1;
    }
    if (left > Clock::duration::zero()) {
        // Input that is already waiting is not held up by the last stretch.
        if (SDL_PollEvent(&event) == 1) return true;
        SleepUntil(*deadline);
    }
    // Anything that came in meanwhile is handled before the timer fires, so a
    // quit that arrived first still stops every timer.
    return SDL_PollEvent(&event) == 1;
}

void EventLoop::FireDueTimers() {
    Form* main = app_.MainForm();
    if (main == nullptr) return;
    main->Timers().FireDue(
        Clock::now(), [this] { return !app_.Terminated() && app_.MainForm() != nullptr; },
        [this](Timer& timer) { app_.Guarded([&] { timer.Fire(Clock::now()); }); });
}

// A frame that cannot be drawn behind an error box must not hide the box.
void EventLoop::RepaintWhatChanged() {
    for (Form* form : {static_cast<Form*>(modal_), app_.MainForm()}) {
        if (form == nullptr || !form->NeedsRepaint() || !form->Shown()) continue;
        if (modal_ == nullptr) {
            app_.Guarded([&] { form->Repaint(); });
            continue;
        }
        try {
            form->Repaint();
        } catch (const std::exception&) {
        }
    }
}

}  // namespace pellamo::toolkit
