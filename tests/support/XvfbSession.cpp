/*
 * Runs Xvfb as a child process and ties its life to the session object. The server picks a free
 * display and writes its number into a pipe; the constructor reads it, then tries connections
 * until one succeeds. Stop ends and reaps the child, both from the destructor and when start-up
 * fails after the fork.
 */
#include "tests/support/XvfbSession.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include <X11/Xlib.h>

#include "records/InterruptedIo.h"
#include "tests/support/Polling.h"

namespace pellamo::testsupport {

using namespace std::chrono_literals;
namespace {

// Reads the display number Xvfb writes to -displayfd once it is listening.
std::string ReadDisplayNumber(int fd, Clock::duration timeout) {
    std::string text;
    const auto deadline = Clock::now() + timeout;
    // The number may arrive in pieces, so reading goes on to the newline: "9" and then "9\n" give
    // "99".
    while (text.find('\n') == std::string::npos) {
        // Recomputed each round, so interruptions and partial reads do not extend the timeout.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) break;
        pollfd waitFor{fd, POLLIN, 0};
        const int ready = ::poll(&waitFor, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[32];
        const ssize_t got = records::RetryInterrupted([&] { return ::read(fd, buffer, sizeof buffer); });
        // End of file means the writer has exited, for example because Xvfb could not be executed,
        // so the wait ends early.
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    const auto end = text.find('\n');
    if (end == std::string::npos || end == 0) return {};
    return text.substr(0, end);
}

}  // namespace

XvfbSession::XvfbSession(int width, int height) {
    int pipeFds[2];
    // Close-on-exec keeps the pipe out of other programs; the child clears it on the write end
    // alone, for Xvfb to inherit.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe for -displayfd failed");

    // The death signal set in the child follows the thread that forks here, so that thread must
    // outlive the session.
    pid_ = ::fork();
    if (pid_ < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        throw std::runtime_error("fork for Xvfb failed");
    }
    if (pid_ == 0) {
        // A crashed test must not leave its X server behind.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::fcntl(pipeFds[1], F_SETFD, 0);
        const int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
        const std::string fdText = std::to_string(pipeFds[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        // Only the server's built-in font: the game must need no X core fonts.
        ::execlp("Xvfb", "Xvfb", "-displayfd", fdText.c_str(), "-screen", "0", screen.c_str(), "-fp", "built-ins",
                 "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The parent's write end has to be closed by now, or the child's death would not show as end
    // of file.
    const std::string number = ReadDisplayNumber(pipeFds[0], LongWait);
    ::close(pipeFds[0]);
    if (number.empty()) {
        // A constructor that throws gets no destructor call, so the child is stopped here.
        Stop();
        throw std::runtime_error("Xvfb did not report a display (is Xvfb installed?)");
    }
    displayName_ = ":" + number;

    const bool answers = PollUntil(
        [&] {
            Display* display = XOpenDisplay(displayName_.c_str());
            if (display == nullptr) return false;
            XCloseDisplay(display);
            return true;
        },
        LongWait, 20ms);
    if (!answers) {
        Stop();
        throw std::runtime_error("Xvfb on " + displayName_ + " does not accept connections");
    }
}

XvfbSession::~XvfbSession() { Stop(); }

void XvfbSession::Stop() {
    // Guards against a pid of -1, which kill would take as every process it may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    // The waitpid that sees the exit also reaps the child, so its pid must not be signalled
    // afterwards.
    const bool ended = PollUntil([&] { return ::waitpid(pid_, nullptr, WNOHANG) == pid_; }, ShortWait);
    if (!ended) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    // Makes a second call do nothing, as the system may reuse the old pid.
    pid_ = -1;
}

}  // namespace pellamo::testsupport
