// How the application reports an error: a line on stderr, then the error box,
// which holds the program in a loop of its own until the player closes it.
#include <cstdio>
#include <exception>
#include <string>

#include "window/toolkit/Application.h"
#include "window/toolkit/ErrorBox.h"
#include "window/toolkit/EventWindow.h"
#include "window/toolkit/Form.h"
#include "window/toolkit/QuietWait.h"

namespace pellamo::toolkit {

void Application::ShowError(std::string_view message, Form* owner) {
    const std::string text(message);
    // Also on standard error, for a player who started the program from a
    // terminal, and for when no box can be shown.
    std::fprintf(stderr, "%s: %s\n", title_.empty() ? "Error" : title_.c_str(), text.c_str());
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
    try {
        ErrorBox box(*this, text, owner);
        box.Present();
        if (OnErrorBoxShown) {
            OnErrorBoxShown(box);
        }
        RunErrorBox(box);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: (no error box: %s)\n", title_.empty() ? "Error" : title_.c_str(), error.what());
    }
}

// Only the box takes input. Everything else is dropped, apart from what ends
// the program, which ends the box too, and from repaints.
void Application::RunErrorBox(ErrorBox& box) {
    const std::uint32_t boxId = SDL_GetWindowID(box.Window());
    while (!box.Closed() && !terminated_) {
        SDL_Event event;
        if (WaitQuietly(event, -1, box.Window()) != 1) {
            return;  // nothing can ever close the box
        }
        const std::uint32_t windowId = WindowIdOf(event);
        if (event.type == SDL_QUIT) {
            terminated_ = true;
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
            if (windowId == boxId) {
                box.Close();
            } else {
                terminated_ = true;
            }
        } else if (event.type == SDL_KEYDOWN) {
            if (windowId == boxId && event.key.repeat == 0 && ErrorBox::ClosesTheBox(event.key.keysym.sym)) {
                box.Close();
            }
        } else if (windowId == boxId) {
            box.HandleEvent(event);
        } else if (event.type == SDL_WINDOWEVENT) {
            if (Form* form = MainFormOf(windowId)) {
                form->HandleEvent(event);
            }
        }
        for (Form* form : {static_cast<Form*>(&box), mainForm_}) {
            if (form != nullptr && form->NeedsRepaint() && form->Shown()) {
                try {
                    form->Repaint();
                } catch (const std::exception&) {
                    // A frame that cannot be drawn must not hide the box.
                }
            }
        }
    }
}

}  // namespace pellamo::toolkit
