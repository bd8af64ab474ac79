#include "window/toolkit/GameControllers.h"

#include <algorithm>

#include "window/toolkit/Form.h"
#include "window/toolkit/Keys.h"

namespace pellamo::toolkit {

int VirtualKeyFromControllerButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return VkUp;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return VkRight;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return VkDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return VkLeft;
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_START:
            return VkReturn;
        default:
            return 0;
    }
}

bool IsControllerEvent(Uint32 type) {
    return type == SDL_CONTROLLERDEVICEADDED || type == SDL_CONTROLLERDEVICEREMOVED ||
           type == SDL_CONTROLLERBUTTONDOWN || type == SDL_CONTROLLERAXISMOTION;
}

GameControllers::GameControllers(Form& form) {
    // Waking the loop is most of what the check does: SDL looks for new
    // devices whenever it is asked for events, and announces them. Looking at
    // SDL's list as well picks up a pad whose announcement never reached us
    // (an error box's loop drops what it has no use for).
    hotplugCheck_.Interval = OpenDelayMs;
    hotplugCheck_.OnTimer = [this] {
        if (open_) {
            OpenNewPads();
        } else {
            Open();
        }
    };
    form.Add(hotplugCheck_);
    hotplugCheck_.SetEnabled(true);
}

GameControllers::~GameControllers() {
    // After SDL_Quit SDL has closed them itself.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        for (const Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    }
    // SDL counts the starts of a subsystem, so this gives back the one that Open made.
    if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GameControllers::Open() {
    if (open_) return;
    // The south face button is A wherever it sits on the pad, also on pads
    // that print another letter there (Nintendo's).
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        hotplugCheck_.SetEnabled(false);  // no pads this time, and no retrying
        return;
    }
    open_ = true;
    // SDL also announces the pads already there; opening them now lets the
    // first press count even before those announcements are handled.
    OpenNewPads();
    hotplugCheck_.Interval = HotplugCheckMs;
    hotplugCheck_.SetEnabled(true);
}

GameControllers::Pad* GameControllers::Find(SDL_JoystickID id) {
    const auto found = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.id == id; });
    return found == pads_.end() ? nullptr : &*found;
}

// Opens every pad SDL knows and we have not opened yet, rather than only the
// one announced, so that one announced while nothing listened is not lost.
void GameControllers::OpenNewPads() {
    const int devices = SDL_NumJoysticks();
    for (int index = 0; index < devices; ++index) {
        if (!SDL_IsGameController(index) || Find(SDL_JoystickGetDeviceInstanceID(index)) != nullptr) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(index);
        if (controller == nullptr) continue;  // gone again, or not ours to read
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        pads_.push_back(Pad{id, controller, StickPush{}, PadNode(SDL_GameControllerPath(controller))});
    }
}

void GameControllers::Close(SDL_JoystickID id) {
    const auto gone = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.id == id; });
    if (gone == pads_.end()) return;
    SDL_GameControllerClose(gone->controller);
    // Erasing also closes the pad's node, through PadNode's move assignment or destructor.
    pads_.erase(gone);
}

int GameControllers::WatchNodes(std::span<pollfd> fds, bool& readPeriodically) const {
    int watched = 0;
    readPeriodically = false;
    for (const Pad& pad : pads_) {
        // With three watchable pads and room for two, the first two are listed, the third turns
        // readPeriodically true, and the result is 2.
        if (pad.node.Watchable() && static_cast<std::size_t>(watched) < fds.size()) {
            fds[static_cast<std::size_t>(watched++)] = pollfd{pad.node.Descriptor(), POLLIN, 0};
        } else {
            readPeriodically = true;
        }
    }
    return watched;
}

void GameControllers::DrainNodes() {
    for (Pad& pad : pads_) pad.node.Drain();
}

int GameControllers::VirtualKeyFrom(const SDL_Event& event) {
    if (!open_) return 0;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            OpenNewPads();
            return 0;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(event.cdevice.which);
            return 0;
        case SDL_CONTROLLERBUTTONDOWN:
            return Find(event.cbutton.which) != nullptr ? VirtualKeyFromControllerButton(event.cbutton.button) : 0;
        case SDL_CONTROLLERAXISMOTION: {
            Pad* pad = Find(event.caxis.which);
            if (pad == nullptr) return 0;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) return pad->stick.MoveX(event.caxis.value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) return pad->stick.MoveY(event.caxis.value);
            return 0;
        }
        default:
            return 0;
    }
}

}  // namespace pellamo::toolkit
