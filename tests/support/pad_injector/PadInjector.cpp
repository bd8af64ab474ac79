// Preloaded into the game (LD_PRELOAD) by the tests and the bench: plugs one
// of SDL's virtual gamepads into the game's own SDL, and presses its buttons
// and pushes its stick as the test asks over a Unix socket, from a thread of
// its own, the way a pad changes state while the game sleeps. The socket's
// path comes from PELLAMO_TEST_PAD_SOCKET; without it this does nothing.
//
// SDL's virtual pads have no device node, so the game can only read them
// now and then. With PELLAMO_TEST_PAD_NODE set, the pad gets one, as a real
// pad has its evdev node: a FIFO at that path, which SDL_GameControllerPath
// names for this pad and which gets a byte whenever the pad changes, as the
// kernel queues an event on a real pad's node.
//
// With PELLAMO_TEST_PAD_HIDRAW set instead, the pad is one that
// SDL reads through hidraw, as a PlayStation pad under SDL's HIDAPI drivers:
// SDL_GameControllerPath names that hidraw node, which the test sends a
// report every 4 ms whatever happens, as that pad's gets, and the kernel's
// evdev node for the same pad, PELLAMO_TEST_PAD_EVDEV (in a sysfs and /dev of
// the test's, tests/support/HidrawPadTree.h), gets a byte whenever the pad
// changes.
//
// The pad is plugged in as the game starts SDL's game-controller layer; with
// PELLAMO_TEST_PAD_PLUG=when-asked, at the test's "plug" instead, followed by
// udev's announcement of a new input device (in the game's own network
// namespace), which is how a desktop tells a program of a pad plugged in.
//
// One command a line, one answer a line ("ok <steady-clock ns>" with the time
// the pad changed, or "error <reason>"):
//   plug              (when-asked) plugs the pad in; the moment of udev's news
//   wait-open MS      until the game has opened the pad as a game controller
//   press B, release B, tap B MS     B: an SDL_GameControllerButton
//   stick X Y, flick X Y MS          the left stick; flick springs back after MS
//   unplug
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>

#include <SDL.h>

#include "tests/support/UdevAnnouncement.h"
#include "tests/support/pad_injector/VirtualPadDescription.h"

namespace {

std::int64_t Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int Connect(const char* path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool ReadLine(int fd, std::string& line) {
    line.clear();
    char c = 0;
    for (;;) {
        const ssize_t got = read(fd, &c, 1);
        if (got <= 0) return false;
        if (c == '\n') return true;
        line += c;
    }
}

void WriteLine(int fd, const std::string& line) {
    const std::string text = line + "\n";
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0) return;
        done += static_cast<std::size_t>(wrote);
    }
}

// The pad's node: written to after every change, read by the game.
class Node {
public:
    void Make(const char* path) {
        if (path == nullptr || *path == '\0') return;
        // A process that loaded the injector before exec'ing the game (a
        // launcher's shell) may have made it already.
        struct stat made = {};
        if (mkfifo(path, 0600) != 0 && !(errno == EEXIST && stat(path, &made) == 0 && S_ISFIFO(made.st_mode))) return;
        // Opened for writing by us and kept open, so the game's reader never sees a hang-up.
        fd_ = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ >= 0) path_ = path;
    }
    void Changed() const {
        if (fd_ < 0) return;
        const char news = 1;
        [[maybe_unused]] const ssize_t wrote = write(fd_, &news, 1);
    }
    const char* Path() const { return path_.empty() ? nullptr : path_.c_str(); }

private:
    int fd_ = -1;
    std::string path_;
};

// A hidraw pad (InjectedPad.cpp makes its tree and sends its reports, from
// the test's process, so that none of that is counted as the game's work):
// SDL is told of its hidraw node; its evdev sibling gets the changes.
class HidrawPad {
public:
    void Use(const std::string& hidraw, const std::string& evdev) {
        if (hidraw.empty() || evdev.empty()) return;
        reports_ = hidraw;
        evdev_ = open(evdev.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    }
    void Changed() const {
        if (evdev_ < 0) return;
        const char news = 1;
        [[maybe_unused]] const ssize_t wrote = write(evdev_, &news, 1);
    }
    const char* Path() const { return evdev_ < 0 ? nullptr : reports_.c_str(); }

private:
    std::string reports_;
    int evdev_ = -1;
};

// Made on first use: the injector's thread starts from a constructor function
// and may run before this library's static objects are constructed, which
// would then overwrite what it has set up.
Node& TheNode() {
    static Node node;
    return node;
}
HidrawPad& TheHidrawPad() {
    static HidrawPad pad;
    return pad;
}

// What the kernel queues on a real pad's node when it changes.
void Changed() {
    TheNode().Changed();
    TheHidrawPad().Changed();
}

// The node SDL names for the pad, if it has one.
const char* PadPath() { return TheNode().Path() != nullptr ? TheNode().Path() : TheHidrawPad().Path(); }
// How the game tells our pad from others: by name, since the game may open it
// (and ask for its node) before SDL_JoystickAttachVirtualEx has returned.
constexpr const char* PadName = "Pellamo injected pad";

// The pad is plugged in on the game's own thread as the game starts SDL's
// game-controller layer, so that it is there when the game first looks, as a
// pad plugged in before the game started is: nothing would tell the game of
// one of SDL's virtual pads plugged in a moment later, as the system tells
// of a real one. Its device index, once plugged; AttachFailed with the
// reason in AttachError otherwise.
constexpr int NotYet = -2;
constexpr int AttachFailed = -1;
std::atomic<int>& PluggedIndexSlot() {
    static std::atomic<int> index{NotYet};
    return index;
}
int PluggedIndex() { return PluggedIndexSlot().load(); }
std::string& AttachError() {
    static std::string error;
    return error;
}
std::atomic<bool> injectorActive{false};
// PELLAMO_TEST_PAD_PLUG=when-asked: plugged in by the test's "plug" instead.
std::atomic<bool> plugWhenAsked{false};
// Set by the injector's thread once the pad's node is made, which the game
// asks for as it opens the pad.
std::atomic<bool> nodeReady{false};

void PlugInAsTheLayerStarts() {
    if (!injectorActive || plugWhenAsked || PluggedIndex() != NotYet) return;
    for (int waited = 0; !nodeReady && waited < 2000; ++waited) SleepMs(1);
    const SDL_VirtualJoystickDesc desc = pellamo::testsupport::VirtualPadDescription(PadName);
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) AttachError() = SDL_GetError();
    PluggedIndexSlot().store(index < 0 ? AttachFailed : index);
}

class Pad {
public:
    // Takes the pad plugged in as the game started SDL's game-controller
    // layer (SDL_InitSubSystem below), whose mappings it needs to be taken for
    // a game controller.
    std::string PlugIn() {
        if (plugWhenAsked) return Ok();  // ready; plugged in by "plug"
        while (PluggedIndex() == NotYet) SleepMs(5);
        if (PluggedIndex() < 0) return "error cannot attach: " + AttachError();
        return Open(PluggedIndex());
    }

    // Plugs the pad in now, from this thread, and tells the game as udev
    // tells of a real pad once its node is usable; the moment of that news.
    std::string PlugInNow() {
        if (joystick_ != nullptr) return "error already plugged in";
        while (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SleepMs(5);
        const SDL_VirtualJoystickDesc desc = pellamo::testsupport::VirtualPadDescription(PadName);
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) return std::string("error cannot attach: ") + SDL_GetError();
        if (const std::string opened = Open(index); opened.rfind("ok", 0) != 0) return opened;
        const std::int64_t at = Now();
        std::string error;
        // A node under /dev, as udev names every one; SDL finds none there
        // and keeps the virtual pad it has.
        if (!pellamo::testsupport::AnnounceToUdevListeners("add", "input", "/dev/input/event99", error)) {
            return "error " + error;
        }
        return "ok " + std::to_string(at);
    }

    std::string Run(const std::string& command) {
        std::istringstream words(command);
        std::string verb;
        words >> verb;
        int a = 0, b = 0, c = 0;
        words >> a >> b >> c;
        if (verb == "plug") return PlugInNow();
        if (joystick_ == nullptr) return "error no pad";
        if (verb == "wait-open") {
            const std::int64_t deadline = Now() + std::int64_t{a} * 1'000'000;
            while (SDL_GameControllerFromInstanceID(id_) == nullptr) {
                if (Now() > deadline) return "error the game did not open the pad";
                std::this_thread::sleep_for(std::chrono::microseconds(250));
            }
            return Ok();
        }
        if (verb == "press" || verb == "release" || verb == "tap") {
            const std::int64_t at = Now();
            SDL_JoystickSetVirtualButton(joystick_, a, verb == "release" ? SDL_RELEASED : SDL_PRESSED);
            Changed();
            if (verb == "tap") {
                SleepMs(b);
                SDL_JoystickSetVirtualButton(joystick_, a, SDL_RELEASED);
                Changed();
            }
            return "ok " + std::to_string(at);
        }
        if (verb == "stick" || verb == "flick") {
            const std::int64_t at = Now();
            SetStick(a, b);
            if (verb == "flick") {
                SleepMs(c);
                SetStick(0, 0);
            }
            return "ok " + std::to_string(at);
        }
        if (verb == "unplug") {
            for (int index = 0; index < SDL_NumJoysticks(); ++index) {
                if (SDL_JoystickGetDeviceInstanceID(index) == id_) SDL_JoystickDetachVirtual(index);
            }
            return Ok();
        }
        return "error unknown command: " + command;
    }

private:
    static std::string Ok() { return "ok " + std::to_string(Now()); }
    std::string Open(int index) {
        joystick_ = SDL_JoystickOpen(index);
        if (joystick_ == nullptr) return std::string("error cannot open: ") + SDL_GetError();
        id_ = SDL_JoystickInstanceID(joystick_);
        return Ok();
    }
    void SetStick(int x, int y) {
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
        SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
        Changed();
    }

    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

void Serve(std::string path, std::string nodePath, std::string hidraw, std::string evdev) {
    TheNode().Make(nodePath.c_str());
    TheHidrawPad().Use(hidraw, evdev);
    nodeReady = true;
    const int fd = Connect(path.c_str());
    if (fd < 0) {
        std::fprintf(stderr, "pad injector: cannot connect to %s\n", path.c_str());
        return;
    }
    // Never closed: the pad and its socket live as long as the game.
    static Pad pad;
    WriteLine(fd, pad.PlugIn());
    std::string line;
    while (ReadLine(fd, line)) WriteLine(fd, pad.Run(line));
}

__attribute__((constructor)) void StartInjector() {
    const char* path = std::getenv("PELLAMO_TEST_PAD_SOCKET");
    if (path == nullptr || *path == '\0') return;
    injectorActive = true;
    const char* plug = std::getenv("PELLAMO_TEST_PAD_PLUG");
    plugWhenAsked = plug != nullptr && std::strcmp(plug, "when-asked") == 0;
    // The node is made on the thread, in objects made on first use (TheNode).
    const auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value != nullptr ? value : "");
    };
    std::thread(Serve, std::string(path), variable("PELLAMO_TEST_PAD_NODE"), variable("PELLAMO_TEST_PAD_HIDRAW"),
                variable("PELLAMO_TEST_PAD_EVDEV"))
        .detach();
}

}  // namespace

extern "C" DECLSPEC int SDLCALL SDL_InitSubSystem(Uint32 flags) {
    using Init = int(SDLCALL*)(Uint32);
    static const auto sdlInit = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "SDL_InitSubSystem"));
    if (sdlInit == nullptr) return -1;
    const int result = sdlInit(flags);
    if (result == 0 && (flags & SDL_INIT_GAMECONTROLLER) != 0) PlugInAsTheLayerStarts();
    return result;
}

// The game asks SDL for each pad's node; ours is the FIFO, every other pad's
// is SDL's answer.
extern "C" DECLSPEC const char* SDLCALL SDL_GameControllerPath(SDL_GameController* controller) {
    using PathOf = const char*(SDLCALL*)(SDL_GameController*);
    static const auto sdlPathOf = reinterpret_cast<PathOf>(dlsym(RTLD_NEXT, "SDL_GameControllerPath"));
    SDL_Joystick* joystick = controller != nullptr ? SDL_GameControllerGetJoystick(controller) : nullptr;
    const char* name = joystick != nullptr ? SDL_JoystickName(joystick) : nullptr;
    if (PadPath() != nullptr && name != nullptr && std::strcmp(name, PadName) == 0) {
        return PadPath();
    }
    return sdlPathOf != nullptr ? sdlPathOf(controller) : nullptr;
}
