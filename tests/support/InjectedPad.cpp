/*
 * Listens on a Unix socket for the game to connect to, then drives the pad by sending one-line
 * text commands and reading one answer line for each. The commands go through Ask, which needs the
 * connection that Accept makes, so WaitUntilConnected or WaitUntilOpenedByGame has to succeed
 * before the first press. A refused or missing answer comes back as -1 with the reason in error_.
 * For the two hidraw kinds a thread in this process also sends reports until the destructor stops
 * it.
 */
#include "tests/support/InjectedPad.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace pellamo::testsupport {
namespace {

// Long enough for any command: the longest holds a pad for a fraction of this.
constexpr int AnswerTimeoutMs = 5000;

}  // namespace

// The socket listens before the constructor returns, so a game started afterwards can connect at
// once, even before Accept is called. An empty nodePath_ means that no device node was asked for.
InjectedPad::InjectedPad(const std::filesystem::path& folder, PadNodeKind node, PadPlugging plugging)
    : socketPath_(folder / "pad.sock"),
      nodePath_(node == PadNodeKind::DeviceNode ? folder / "pad.node" : ""),
      plugging_(plugging) {
    sockaddr_un address{};
    // A path that exactly fills sun_path is refused too, because the terminating zero needs the
    // last byte.
    if (socketPath_.native().size() >= sizeof address.sun_path) {
        throw std::runtime_error("pad socket path too long: " + socketPath_.string());
    }
    listening_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listening_ < 0) throw std::runtime_error(std::string("pad socket: ") + std::strerror(errno));
    address.sun_family = AF_UNIX;
    // The address was zeroed above and at most size - 1 bytes are copied, so the path stays
    // terminated.
    std::strncpy(address.sun_path, socketPath_.c_str(), sizeof address.sun_path - 1);
    if (bind(listening_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listening_, 1) != 0) {
        // Taken before close, which may change errno.
        const std::string reason = std::strerror(errno);
        close(listening_);
        throw std::runtime_error("pad socket " + socketPath_.string() + ": " + reason);
    }
    if (node != PadNodeKind::ChattyHidraw && node != PadNodeKind::JoyConPair) return;
    // Last: nothing after it may throw, with its thread running.
    try {
        StartHidrawPad(folder / "hidraw-pad", node);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the socket and
        // its file are cleaned up here.
        close(listening_);
        std::error_code ignored;
        std::filesystem::remove(socketPath_, ignored);
        throw;
    }
}

void InjectedPad::StartHidrawPad(const std::filesystem::path& root, PadNodeKind node) {
    // Starts from an empty folder, so no nodes from an earlier pad are left in the tree.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    hidraw_ = std::make_unique<HidrawPadTree>(root);
    const bool pair = node == PadNodeKind::JoyConPair;
    // SDL names the pair by a made-up path; a press comes on the left
    // Joy-Con's evdev node, which holds the D-pad.
    hidrawPath_ = hidraw_->Path(pair ? HidrawPadTree::JoyConPair : HidrawPadTree::Hidraw);
    evdevPath_ = hidraw_->Path(pair ? HidrawPadTree::LeftJoyConEvents : HidrawPadTree::PadEvents);
    std::vector<const char*> chatty = {HidrawPadTree::Hidraw, HidrawPadTree::MotionEvents};
    if (pair) {
        chatty = {HidrawPadTree::LeftJoyConHidraw, HidrawPadTree::LeftJoyConMotion, HidrawPadTree::RightJoyConHidraw,
                  HidrawPadTree::RightJoyConMotion};
    }
    const auto interval = std::chrono::milliseconds(pair ? 15 : 4);
    // Set before the thread starts: its loop tests the flag first and would otherwise end at once.
    reporting_ = true;
    // A report, and its motion sensors' event, at the pad's pace whatever
    // happens (a PlayStation pad's 4 ms, a Joy-Con's 15 ms); a full FIFO
    // (nobody reads it) just drops them.
    reporter_ = std::thread([this, chatty, interval] {
        while (reporting_) {
            for (const char* node : chatty) hidraw_->Send(node);
            std::this_thread::sleep_for(interval);
        }
    });
}

InjectedPad::~InjectedPad() {
    // The reporter is stopped and joined before anything is torn down, since it still sends
    // through hidraw_. The join can take about one report interval, the sleep the thread may be
    // in.
    reporting_ = false;
    if (reporter_.joinable()) reporter_.join();
    if (connection_ >= 0) close(connection_);
    close(listening_);
    std::error_code ignored;
    std::filesystem::remove(socketPath_, ignored);
    if (!nodePath_.empty()) std::filesystem::remove(nodePath_, ignored);
    if (hidraw_) std::filesystem::remove_all(hidraw_->Path(""), ignored);
}

std::map<std::string, std::string> InjectedPad::GameEnvironment() const {
    std::map<std::string, std::string> environment = {{"LD_PRELOAD", PELLAMO_PAD_INJECTOR},
                                                      {"PELLAMO_TEST_PAD_SOCKET", socketPath_.string()},
                                                      // A sanitized game wants its runtime first among the libraries;
                                                      // the injector comes before it and is harmless there.
                                                      {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
    // The optional variables are set just for the kinds that use them; their absence tells the
    // injector that there is no such node or no delayed plugging.
    if (!nodePath_.empty()) environment["PELLAMO_TEST_PAD_NODE"] = nodePath_.string();
    if (plugging_ == PadPlugging::WhenAsked) environment["PELLAMO_TEST_PAD_PLUG"] = "when-asked";
    if (hidraw_) {
        environment["PELLAMO_TEST_PAD_HIDRAW"] = hidrawPath_;
        environment["PELLAMO_TEST_PAD_EVDEV"] = evdevPath_;
    }
    return environment;
}

bool InjectedPad::Accept(std::chrono::milliseconds timeout) {
    // One connection serves the object's whole life, so later calls return without waiting.
    if (connection_ >= 0) return true;
    pollfd waiting{listening_, POLLIN, 0};
    // Both a timeout (0) and a failed poll (-1) end up here, with the same message.
    if (poll(&waiting, 1, static_cast<int>(timeout.count())) != 1) {
        error_ = "the game never connected to the pad socket (was the injector preloaded?)";
        return false;
    }
    connection_ = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection_ < 0) {
        error_ = std::string("accept: ") + std::strerror(errno);
        return false;
    }
    return true;
}

bool InjectedPad::WaitUntilConnected(std::chrono::milliseconds timeout) {
    if (connected_) return true;
    if (!Accept(timeout)) return false;
    // The first line is the injector's own: the pad is plugged in, or ready
    // to be.
    connected_ = Ask("") >= 0;
    return connected_;
}

bool InjectedPad::WaitUntilOpenedByGame(std::chrono::milliseconds timeout) {
    // Each step gets the whole timeout afresh, so the call can last longer than the timeout given.
    return WaitUntilConnected(timeout) && WaitUntilOpened(timeout) >= 0;
}

std::int64_t InjectedPad::PlugIn() { return Ask("plug"); }

std::int64_t InjectedPad::WaitUntilOpened(std::chrono::milliseconds timeout) {
    // The limit travels in the command and the waiting is done at the other end: 2 s is sent as
    // "wait-open 2000".
    return Ask("wait-open " + std::to_string(timeout.count()));
}

// Sends the command as one line and blocks until the answer line is complete, so commands and
// answers stay paired in order. An empty command skips the sending.
std::int64_t InjectedPad::Ask(const std::string& command) {
    if (connection_ < 0) {
        error_ = "no pad: the game is not connected";
        return -1;
    }
    if (!command.empty()) {
        const std::string line = command + "\n";
        if (write(connection_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            error_ = "cannot send '" + command + "' to the game";
            return -1;
        }
    }
    std::string answer;
    for (;;) {
        pollfd waiting{connection_, POLLIN, 0};
        // Reading a byte at a time stops exactly at the newline and leaves anything after it for
        // the next Ask. The time limit applies to each byte, not to the whole line. A closed
        // connection makes read return 0 and counts as no answer.
        char c = 0;
        if (poll(&waiting, 1, AnswerTimeoutMs) != 1 || read(connection_, &c, 1) != 1) {
            error_ = "no answer from the game to '" + command + "'";
            return -1;
        }
        if (c == '\n') break;
        answer += c;
    }
    // "ok 81250" returns 81250; a line without the "ok " prefix becomes the error text as it
    // stands.
    if (answer.rfind("ok ", 0) != 0) {
        error_ = answer;
        return -1;
    }
    return std::stoll(answer.substr(3));
}

std::int64_t InjectedPad::Press(int button) { return Ask("press " + std::to_string(button)); }

std::int64_t InjectedPad::Release(int button) { return Ask("release " + std::to_string(button)); }

std::int64_t InjectedPad::Tap(int button, std::chrono::milliseconds hold) {
    // The hold is part of the command, so press and release need one exchange: button 0 held for
    // 50 ms is "tap 0 50".
    return Ask("tap " + std::to_string(button) + " " + std::to_string(hold.count()));
}

std::int64_t InjectedPad::Flick(int x, int y, std::chrono::milliseconds hold) {
    return Ask("flick " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(hold.count()));
}

std::int64_t InjectedPad::Unplug() { return Ask("unplug"); }

}  // namespace pellamo::testsupport
