/*
 * Runs weston as a child process for as long as the object lives. The constructor forks, points
 * the child at the X display and the runtime folder, then polls until the socket takes a
 * connection or the child ends. Stop ends and reaps the child, both from the destructor and when
 * the start fails.
 */
#include "tests/e2e/WestonSession.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/Polling.h"

namespace pellamo::e2e {
namespace {

using testsupport::LongWait;
using testsupport::PollUntil;

// A real connection is tried because a socket file can exist with nobody listening on it.
bool Accepts(const std::filesystem::path& socketPath) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Keeps at most the last 2000 bytes, enough for an exception message; an unreadable log gives an
// empty string.
std::string Tail(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    return all.size() > 2000 ? all.substr(all.size() - 2000) : all;
}

}  // namespace

WestonSession::WestonSession(const std::string& xDisplay, const std::filesystem::path& runtimeFolder,
                             const std::filesystem::path& logFile, int scale, int idleSeconds) {
    // The size is given in the output's own units.
    const std::string width = "--width=" + std::to_string(480 / scale);
    // At scale 2 weston is asked for 240 x 180 units, which are again 480 x 360 pixels.
    const std::string height = "--height=" + std::to_string(360 / scale);
    const std::string scaleOption = "--scale=" + std::to_string(scale);
    const std::string idleOption = "--idle-time=" + std::to_string(idleSeconds);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("cannot fork for weston");
    if (pid_ == 0) {
        // O_CLOEXEC closes only this descriptor at exec; the copies made by dup2 stay open for
        // weston. If the log cannot be opened, weston keeps the inherited streams.
        const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (log >= 0) {
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
        }
        ::setenv("DISPLAY", xDisplay.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtimeFolder.c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        const std::string socket = std::string("--socket=") + SocketName;
        ::execlp("weston", "weston", "--backend=x11-backend.so", socket.c_str(), idleOption.c_str(), width.c_str(),
                 height.c_str(), scaleOption.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const std::filesystem::path socketPath = runtimeFolder / SocketName;
    int status = 0;
    // waitpid gives 0 while weston runs. Once it has exited the poll ends at once, without waiting
    // out LongWait.
    const bool up =
        PollUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == 0 ? Accepts(socketPath) : true; }, LongWait);
    // Tells a ready weston from one that died: after the poll has reaped the child, this second
    // call returns -1, which is not 0 either.
    if (!up || ::waitpid(pid_, &status, WNOHANG) != 0) {
        // A constructor that throws gets no destructor call, so the child is ended here.
        Stop();
        throw std::runtime_error("weston did not start: " + Tail(logFile));
    }
}

WestonSession::~WestonSession() { Stop(); }

// Asks with SIGTERM first and kills after ShortWait. Resetting pid_ makes a second call do
// nothing.
void WestonSession::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    const bool ended = PollUntil([&] { return ::waitpid(pid_, nullptr, WNOHANG) != 0; }, testsupport::ShortWait);
    if (!ended) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

}  // namespace pellamo::e2e
