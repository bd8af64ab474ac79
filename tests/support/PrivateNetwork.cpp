/*
 * Forks a child that moves into a new network namespace, runs the part there and writes its answer
 * to a pipe, which the parent reads until it closes or time runs out. The first byte of the answer
 * says whether there was a namespace at all, and the rest is the message. The parent reaps the
 * child in each case before it turns the text into a result.
 */
#include "tests/support/PrivateNetwork.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace pellamo::testsupport {
namespace {

// The tag that starts the child's answer, which tells "cannot run here" from "ran, with this
// result".
constexpr char NoNamespace = 'N';
constexpr char Answered = 'A';

void WriteAll(int fd, const std::string& text) {
    // A pipe may take just part of the text, so writing goes on from where the last write ended.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0) return;
        done += static_cast<std::size_t>(wrote);
    }
}

// Everything the child writes until it closes the pipe or the deadline.
bool ReadUntilClosed(int fd, int deadlineMs, std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(deadlineMs);
    char buffer[512];
    for (;;) {
        // Recomputed each round, so many small writes cannot stretch the deadline. Less than a
        // whole millisecond left counts as none.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        pollfd entry{fd, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the deadline check above.
        if (::poll(&entry, 1, static_cast<int>(left)) <= 0) continue;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) return true;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace

PrivateNetworkRun RunInPrivateNetwork(const std::function<std::string()>& part, int deadlineMs) {
    PrivateNetworkRun run;
    int pipeFds[2];
    // Close-on-exec keeps programs that the part starts from holding the write end open, which
    // would delay the end of file the parent waits for.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        run.failure = std::string("no pipe: ") + std::strerror(errno);
        return run;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        run.failure = std::string("cannot fork: ") + std::strerror(errno);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return run;
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        if (::unshare(CLONE_NEWNET) != 0) {
            WriteAll(pipeFds[1], std::string(1, NoNamespace) + std::strerror(errno));
            ::_exit(0);
        }
        // Success sends the lone tag "A", so it differs from a child that died and sent nothing.
        // The child leaves by _exit, which skips the exit handlers and stdio buffers inherited
        // from the test.
        WriteAll(pipeFds[1], std::string(1, Answered) + part());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string text;
    // The parent has closed its own write end by now; with that open, the end of file would not
    // come.
    const bool finished = ReadUntilClosed(pipeFds[0], deadlineMs, text);
    ::close(pipeFds[0]);
    // Killed first, so that the waitpid below does not wait for a part that hangs.
    if (!finished) ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked before the text, which may be incomplete after a timeout.
    if (!finished) {
        run.ran = true;
        run.failure = "the part in the private network did not finish within " + std::to_string(deadlineMs) + " ms";
    } else if (text.empty()) {
        run.ran = true;
        run.failure = "the part in the private network ended without an answer";
    } else if (text[0] == NoNamespace) {
        run.failure = "no network namespace of our own: " + text.substr(1);
    } else {
        run.ran = true;
        // "Ano socket" gives the failure "no socket"; "A" alone gives the empty string, which
        // means success.
        run.failure = text.substr(1);
    }
    return run;
}

}  // namespace pellamo::testsupport
