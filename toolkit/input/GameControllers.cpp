#include "toolkit/input/GameControllers.h"

#include <algorithm>
#include <utility>

#include "toolkit/input/PadButtons.h"

namespace pellamo::toolkit {

int PadButtonOfSdl(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadSouth;
        case SDL_CONTROLLER_BUTTON_START:
            return PadStart;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadLeft;
        default:
            return 0;
    }
}

GameControllers::~GameControllers() {
    // After SDL_Quit SDL has closed them itself.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        for (const Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    }
    if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GameControllers::Open() {
    if (open_) return true;
    // The south face button is A wherever it sits on the pad, also on pads
    // that print another letter there (Nintendo's).
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    // Pads are read through the kernel's evdev drivers, whose nodes have news
    // only when a pad changes; SDL's HIDAPI drivers read hidraw, where a
    // PlayStation or Switch pad sends reports all the time. Every such pad
    // has evdev nodes too, and a pair of Joy-Cons is then two pads (or
    // joycond's one) with nodes rather than SDL's combined pad without one.
    // At the normal priority, so that a player's SDL_JOYSTICK_HIDAPI wins.
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    open_ = true;
    arrivals_ = std::make_unique<DeviceArrivals>(deviceFolder_);
    // SDL also announces the pads already there; opening them now lets the
    // first press count even before those announcements are handled.
    OpenNewPads();
    return true;
}

GameControllers::Pad* GameControllers::Find(SDL_JoystickID id) {
    const auto found = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.id == id; });
    return found == pads_.end() ? nullptr : &*found;
}

void GameControllers::OpenNewPads() {
    if (!open_) return;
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
    pads_.erase(gone);
}

int GameControllers::WatchNodes(std::span<pollfd> fds, bool padInput, bool& readPeriodically) const {
    // The arrivals first, so that many pads never crowd them out.
    std::size_t watched = arrivals_ ? static_cast<std::size_t>(arrivals_->Watch(fds)) : 0;
    readPeriodically = false;
    if (!padInput) return static_cast<int>(watched);
    const PadNode::Clock::time_point now = PadNode::Clock::now();
    for (const Pad& pad : pads_) {
        if (!pad.node.Watchable() || pad.node.ReadsNow(now)) readPeriodically = true;
        for (const int fd : pad.node.Descriptors()) {
            if (watched < fds.size()) {
                fds[watched++] = pollfd{fd, POLLIN, 0};
            } else {
                readPeriodically = true;
            }
        }
    }
    return static_cast<int>(watched);
}

void GameControllers::DrainNodes(std::span<const pollfd> fds) {
    const PadNode::Clock::time_point now = PadNode::Clock::now();
    for (Pad& pad : pads_) pad.node.Drain(now);
    if (arrivals_ && arrivals_->Take(fds)) {
        // SDL reads its own copy of the news as it updates, and queues the
        // pad's announcement; the list is looked at as well, for a pad whose
        // announcement went unheard before.
        SDL_GameControllerUpdate();
        OpenNewPads();
    }
}

// The one place that knows which SDL events are a pad's.
int GameControllers::Take(const SDL_Event& event) {
    if (!open_) return 0;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            OpenNewPads();
            return 0;
        case SDL_CONTROLLERDEVICEREMOVED:
            Close(event.cdevice.which);
            return 0;
        case SDL_CONTROLLERBUTTONDOWN:
            return Find(event.cbutton.which) != nullptr ? PadButtonOfSdl(event.cbutton.button) : 0;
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
