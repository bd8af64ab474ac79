/*
 * Forks a child that runs one records call and sends the result back through a pipe as a single
 * fixed-size struct, which the parent turns into a ChildOutcome. When a path is given, the child
 * first drops root and probes that the path really refuses writing; if it does not, the action is
 * skipped and the case is reported as Unsupported. A child that ends without a full report leaves
 * the outcome at its default, Died.
 */
#include "records/tests/UnprivilegedRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "records/InterruptedIo.h"
#include "records/Records.h"
#include "tests/support/Nobody.h"

namespace pellamo::records::testing {
namespace {

// Fixed-size so the child can send it through a pipe in one write.
struct WireOutcome {
    int status;
    std::int16_t best;
    std::uint8_t speed;
    char errorFileName[32];
    char message[200];
};

// snprintf cuts text that is too long and still terminates it, so the parent can read the array as
// a C string.
void CopyText(char* destination, std::size_t size, const std::string& text) {
    std::snprintf(destination, size, "%s", text.c_str());
}

// Returns an empty string when the child may proceed, else why it cannot.
std::string PrepareChild(const std::filesystem::path& mustStayUnwritable) {
    if (::geteuid() == 0) {
        const auto nobody = testsupport::NobodyUser();
        if (!nobody) {
            return "no user nobody to run as";
        }
        // This happens only in the forked child, so the test process itself stays root.
        if (!testsupport::BecomeUser(*nobody)) {
            return std::string("cannot drop root privileges: ") + std::strerror(errno);
        }
    }
    // Some setups keep file-permission overrides for every user; then a
    // read-only folder or file cannot be made and the case means nothing.
    const bool isFolder = std::filesystem::is_directory(mustStayUnwritable);
    // A folder is probed by creating a file in it, with O_EXCL so that the unlink below can only
    // remove the probe itself. A file is probed by opening it without O_TRUNC, which leaves its
    // bytes alone even if the open succeeds.
    const std::filesystem::path probe = isFolder ? mustStayUnwritable / ".probe" : mustStayUnwritable;
    const int fd = isFolder ? ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)
                            : ::open(probe.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        if (isFolder) {
            ::unlink(probe.c_str());
        }
        return "permission bits are not enforced for this user";
    }
    // Only EACCES proves that the permission bits refused the write. Any other error, such as a
    // missing path, would let the case pass or fail for an unrelated reason.
    if (errno != EACCES) {
        return std::string("cannot reach the test folder: ") + std::strerror(errno);
    }
    return {};
}

// An empty `mustStayUnwritable` runs the action as the calling user.
[[noreturn]] void RunChild(int reportFd, const std::filesystem::path& mustStayUnwritable,
                           const std::function<void(std::int16_t&, std::uint8_t&)>& action) {
    // A call that hangs (in open() on a FIFO, say) must fail the case, not
    // stop the suite: SIGALRM ends the child without a report.
    ::alarm(ChildDeadlineSeconds);
    WireOutcome wire{};
    const std::string unsupported = mustStayUnwritable.empty() ? std::string() : PrepareChild(mustStayUnwritable);
    if (!unsupported.empty()) {
        wire.status = static_cast<int>(ChildStatus::Unsupported);
        CopyText(wire.message, sizeof wire.message, unsupported);
    } else {
        try {
            // The action works on the child's copy of memory, so changes to captured variables are
            // lost. Only these two values, the exception text and changes on disk reach the
            // parent.
            action(wire.best, wire.speed);
            wire.status = static_cast<int>(ChildStatus::Returned);
        } catch (const RecordFileError& error) {
            wire.status = static_cast<int>(ChildStatus::ThrewRecordFileError);
            CopyText(wire.errorFileName, sizeof wire.errorFileName, error.FileName());
            CopyText(wire.message, sizeof wire.message, error.what());
        } catch (const std::exception& error) {
            wire.status = static_cast<int>(ChildStatus::ThrewSomethingElse);
            CopyText(wire.message, sizeof wire.message, error.what());
        }
    }
    // The struct is smaller than the 512 bytes POSIX guarantees for an atomic pipe write, so the
    // parent gets it whole or not at all.
    const bool sent = ::write(reportFd, &wire, sizeof wire) == static_cast<ssize_t>(sizeof wire);
    // _exit: the child must not run the parent's test framework teardown.
    ::_exit(sent ? 0 : 1);
}

ChildOutcome RunChildProcess(const std::filesystem::path& mustStayUnwritable,
                             const std::function<void(std::int16_t&, std::uint8_t&)>& action) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe2 failed");
    }
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        // Never returns, so only the parent goes past this block.
        RunChild(pipeFds[1], mustStayUnwritable, action);
    }
    ::close(pipeFds[1]);

    // The parent's write end has to be closed before this read. Otherwise a child that died
    // silently would never produce end of file and the read would block for good.
    WireOutcome wire{};
    const ssize_t got = RetryInterrupted([&] { return ::read(pipeFds[0], &wire, sizeof wire); });
    ::close(pipeFds[0]);
    int waitStatus = 0;
    ::waitpid(child, &waitStatus, 0);

    ChildOutcome outcome;
    // A child killed by the alarm lands here with got at 0, and outcome.status is still Died.
    if (got != static_cast<ssize_t>(sizeof wire)) {
        outcome.message = "child reported nothing, wait status " + std::to_string(waitStatus);
        return outcome;
    }
    outcome.status = static_cast<ChildStatus>(wire.status);
    outcome.best = wire.best;
    outcome.speed = wire.speed;
    outcome.errorFileName = wire.errorFileName;
    outcome.message = wire.message;
    return outcome;
}

}  // namespace

ChildOutcome RunUnprivileged(const std::filesystem::path& mustStayUnwritable,
                             const std::function<void(std::int16_t&, std::uint8_t&)>& action) {
    // RunChildProcess takes an empty path to mean "no probe, keep the user", so one passed here by
    // mistake would run the action as root without a word.
    if (mustStayUnwritable.empty()) {
        throw std::invalid_argument("RunUnprivileged needs something the child may not write");
    }
    return RunChildProcess(mustStayUnwritable, action);
}

ChildOutcome RunInChild(const std::function<void(std::int16_t&, std::uint8_t&)>& action) {
    return RunChildProcess({}, action);
}

void GiveToUnprivilegedUser(const std::filesystem::path& file) {
    // Without root the child runs as the caller, who already owns the files the test made.
    if (::geteuid() != 0) {
        return;
    }
    const auto nobody = testsupport::NobodyUser();
    if (!nobody) {
        throw std::runtime_error("no user nobody to hand " + file.string() + " to");
    }
    testsupport::GiveTo(file, *nobody);
}

}  // namespace pellamo::records::testing
