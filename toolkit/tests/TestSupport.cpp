/*
 * Builds test images, reads a form's pixels back and feeds input through SDL's event queue. The
 * push helpers only queue an event; it takes effect once HandleQueuedEvents or the loop run by
 * RunUntilQuit hands it to the application. Error boxes are waited on while they are up, so
 * OnEachErrorBox installs a pair of application callbacks: one arms a deadline and queues the
 * closing input, the other disarms the deadline and reports whether it ran out.
 * CloseErrorBoxesAtOnce is that pair with Escape as the input.
 */
#include "toolkit/tests/TestSupport.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <utility>

#include "toolkit/forms/ErrorBox.h"
#include "toolkit/forms/Timer.h"

namespace pellamo::toolkit::testing {

std::vector<unsigned char> MakeBmp(int w, int h, Rgb left, Rgb right) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (surface == nullptr) {
        throw std::runtime_error(SDL_GetError());
    }
    SDL_Rect leftHalf{0, 0, w / 2, h};
    // The right part takes the odd column: for w = 5 the left is 2 wide and the right 3, so no
    // column stays unfilled.
    SDL_Rect rightHalf{w / 2, 0, w - w / 2, h};
    SDL_FillRect(surface, &leftHalf, SDL_MapRGB(surface->format, left.r, left.g, left.b));
    SDL_FillRect(surface, &rightHalf, SDL_MapRGB(surface->format, right.r, right.g, right.b));

    // An upper bound for the file: 1024 covers the headers, and a 24-bit row padded to 4 bytes
    // never exceeds w * 4. A 3 x 2 image has rows of 9 bytes padded to 12, within the 12 reserved
    // for each.
    std::vector<unsigned char> bytes(1024 + static_cast<std::size_t>(w) * h * 4);
    SDL_RWops* stream = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    const bool saved = SDL_SaveBMP_RW(surface, stream, 0) == 0;
    // The stream position after saving is the file's length, so the spare room is cut off. It must
    // be read before the close, which frees the stream; that is why the save was told not to close
    // it.
    bytes.resize(static_cast<std::size_t>(SDL_RWtell(stream)));
    SDL_RWclose(stream);
    SDL_FreeSurface(surface);
    if (!saved) {
        throw std::runtime_error(SDL_GetError());
    }
    return bytes;
}

Snapshot::Snapshot(const Form& form) {
    SDL_GetRendererOutputSize(form.Renderer(), &width_, &height_);
    pixels_.resize(static_cast<std::size_t>(width_) * height_);
    // The pitch is exactly one row of pixels, without padding, which is what lets At index the
    // buffer as y * width + x.
    if (SDL_RenderReadPixels(form.Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(),
                             width_ * static_cast<int>(sizeof(Uint32))) != 0) {
        throw std::runtime_error(SDL_GetError());
    }
}

Rgb Snapshot::At(int x, int y) const {
    const Uint32 pixel = pixels_.at(static_cast<std::size_t>(y) * width_ + x);
    // ARGB keeps blue in the low byte and the casts drop the higher bits: 0xFF102030 gives r 0x10,
    // g 0x20, b 0x30. Alpha is ignored.
    return Rgb{static_cast<Uint8>(pixel >> 16), static_cast<Uint8>(pixel >> 8), static_cast<Uint8>(pixel)};
}

std::optional<SDL_Rect> Snapshot::InkBounds() const {
    // The bounds start inside out so that the first inked pixel sets all four; right still at -1
    // afterwards means there was none.
    int left = width_, top = height_, right = -1, bottom = -1;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            if (At(x, y) != White) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return std::nullopt;
    }
    // Both edges are inclusive, hence the + 1: ink in columns 10 to 14 is 5 wide.
    return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

int Snapshot::Count(Rgb colour) const {
    int count = 0;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            count += At(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

void PushMouse(const Form& form, Uint32 type, int button, int x, int y, int clicks) {
    SDL_Event event{};
    event.button.type = type;
    event.button.windowID = SDL_GetWindowID(form.Window());
    event.button.button = static_cast<Uint8>(button);
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = static_cast<Uint8>(clicks);
    event.button.x = x;
    event.button.y = y;
    // A fatal assertion in a helper leaves only the helper; the calling test is marked failed but
    // runs on.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushKey(const Form& form, Uint32 type, SDL_Keycode key, Uint16 modifiers, bool repeat) {
    SDL_Event event{};
    event.key.type = type;
    event.key.windowID = SDL_GetWindowID(form.Window());
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    event.key.keysym.mod = modifiers;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

namespace {

// The deadline of the box that is up. SDL's timer thread pushes the quit
// request, since the loop that waits on the box runs on the test's.
struct BoxWatch {
    SDL_TimerID timer = 0;
    std::atomic<bool> expired{false};

    static Uint32 Expire(Uint32, void* self) {
        // Set before the quit is pushed, so the flag is already true when the loop reacts to that
        // quit and the box closes.
        static_cast<BoxWatch*>(self)->expired = true;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        // Zero tells SDL not to run the timer again.
        return 0;
    }
};

}  // namespace

void OnEachErrorBox(Application& app, std::function<void(ErrorBox&)> whileUp, std::string closedBy) {
    // Both callbacks share ownership, which keeps the watch alive for the raw pointer SDL's timer
    // holds. Calling this function again replaces both callbacks.
    auto watch = std::make_shared<BoxWatch>();
    app.OnErrorBoxShown = [watch, whileUp = std::move(whileUp)](ErrorBox& box) {
        watch->expired = false;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(ErrorBoxDeadline).count();
        // Armed before whileUp runs, so the deadline also covers the time that whileUp takes.
        watch->timer = SDL_AddTimer(static_cast<Uint32>(ms), &BoxWatch::Expire, watch.get());
        ASSERT_NE(watch->timer, 0) << "no deadline for the error box: " << SDL_GetError();
        whileUp(box);
    };
    app.OnErrorBoxClosed = [watch, closedBy = std::move(closedBy)] {
        // The exchange leaves 0 behind, so an old timer id is not removed a second time.
        SDL_RemoveTimer(std::exchange(watch->timer, 0));
        if (watch->expired) {
            ADD_FAILURE() << "the error box was still up " << ErrorBoxDeadline.count() << " s after " << closedBy
                          << "; a quit request ended it";
        }
    };
}

void CloseErrorBoxesAtOnce(Application& app, int* shown) {
    OnEachErrorBox(
        app,
        [shown](ErrorBox& box) {
            if (shown != nullptr) {
                ++*shown;
            }
            PushKey(box, SDL_KEYDOWN, SDLK_ESCAPE);
        },
        "Escape");
}

void HandleQueuedEvents(Application& app, Form& form) {
    SDL_Event event;
    // Termination is tested before polling, so events queued behind a quit are left in the queue.
    while (!app.Terminated() && SDL_PollEvent(&event) == 1) {
        app.HandleEvent(event);
    }
    if (!app.Terminated() && form.Shown() && form.NeedsRepaint()) {
        form.Repaint();
    }
}

bool RunUntilQuit(Application& app, Form& form, int safetyMs) {
    bool safetyFired = false;
    Timer safety;
    safety.Interval = safetyMs;
    safety.OnTimer = [&] {
        safetyFired = true;
        app.Terminate();
    };
    // A timer fires only once it is on a form, so the safety timer joins the one being run.
    form.Add(safety);
    safety.SetEnabled(true);
    app.Run(form);
    return !safetyFired;
}

}  // namespace pellamo::toolkit::testing
