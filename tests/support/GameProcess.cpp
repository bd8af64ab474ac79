/*
 * Starts a child program with fork and execve and follows it until it has been reaped. The
 * constructor opens files and builds the argument and environment arrays before the fork; the
 * child then sets itself up and either execs or sends an errno back through a pipe, which the
 * parent reads before it returns. The end of the child is stored in status_ by whichever of
 * HasExited or Kill reaps it, and both Signal and Kill look there first, so neither signals a
 * process id that the system may have given to another process.
 */
#include "tests/support/GameProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "tests/support/Polling.h"

extern char** environ;

namespace pellamo::testsupport {

using namespace std::chrono_literals;
namespace {

// Variables that would let the test runner's own session leak into the game.
const std::set<std::string> VariablesNeverInherited = {
    "DISPLAY",           "WAYLAND_DISPLAY",    "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER",
    "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY", "XAUTHORITY",      "GDK_SCALE",       "XDG_CACHE_HOME"};

// An inherited variable that `wanted` also names is dropped, so each wanted name appears once,
// with the wanted value. DISPLAY, for example, reaches the child only when `wanted` holds it.
std::vector<std::string> BuildEnvironment(const std::map<std::string, std::string>& wanted) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (VariablesNeverInherited.count(name) != 0 || wanted.count(name) != 0) continue;
        result.push_back(text);
    }
    for (const auto& [name, value] : wanted) result.push_back(name + "=" + value);
    return result;
}

// The waitpid calls here do not ask for stopped children, so a status that is not an exit means
// death by a signal.
ExitStatus Decode(int waitStatus) {
    if (WIFEXITED(waitStatus)) return {true, WEXITSTATUS(waitStatus)};
    return {false, WTERMSIG(waitStatus)};
}

}  // namespace

std::string ExitStatus::Describe() const {
    return exited ? "exit status " + std::to_string(code) : "killed by signal " + std::to_string(code);
}

GameProcess::GameProcess(const GameLaunch& launch) {
    // Without a file this is a duplicate of our own stderr, so the parent can close errFd in
    // either case and keep its own.
    const int errFd = launch.stderrFile.empty()
                          ? ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)
                          : ::open(launch.stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (errFd < 0) throw std::runtime_error("cannot create " + launch.stderrFile.string());
    // The child reports a failed exec through this pipe; a successful exec closes it.
    int execPipe[2];
    if (::pipe2(execPipe, O_CLOEXEC) != 0) {
        ::close(errFd);
        throw std::runtime_error("pipe failed");
    }

    // The game keeps what it learnt (the label font fontconfig found) in the
    // user's cache folder; a test's game keeps it in its own runtime folder,
    // never in the home of whoever runs the tests.
    std::map<std::string, std::string> wanted = launch.environment;
    if (!launch.userId && wanted.count("XDG_CACHE_HOME") == 0 && wanted.count("XDG_RUNTIME_DIR") != 0) {
        wanted["XDG_CACHE_HOME"] = wanted["XDG_RUNTIME_DIR"] + "/cache";
    }
    std::vector<std::string> environment = BuildEnvironment(wanted);
    // execve wants null-terminated arrays of char pointers. These point into `environment`,
    // `arguments` and `binary`, which must not change or go away before the child has called it.
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string binary = launch.binary.string();
    std::vector<std::string> arguments = launch.arguments;
    std::vector<char*> argv{binary.data()};
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int outFd = launch.stdoutFile.empty()
                          ? -1
                          : ::open(launch.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (!launch.stdoutFile.empty() && outFd < 0) {
        ::close(errFd);
        ::close(execPipe[0]);
        ::close(execPipe[1]);
        throw std::runtime_error("cannot create " + launch.stdoutFile.string());
    }

    pid_ = ::fork();
    if (pid_ < 0) {
        ::close(errFd);
        if (outFd >= 0) ::close(outFd);
        ::close(execPipe[0]);
        ::close(execPipe[1]);
        throw std::runtime_error("fork failed");
    }
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Its own process group, so the game's helpers die with it.
        ::setpgid(0, 0);
        int failure = 0;
        // A new network namespace needs root, so this comes before setuid gives root up.
        if (launch.privateNetwork && ::unshare(CLONE_NEWNET) != 0) failure = errno;
        const int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(outFd >= 0 ? outFd : devNull, STDOUT_FILENO);
        ::dup2(errFd, STDERR_FILENO);
        // Groups are changed before the user: once setuid has dropped root, setgroups and setgid
        // would be refused.
        if (launch.groupId && (::setgroups(0, nullptr) != 0 || ::setgid(*launch.groupId) != 0)) failure = errno;
        if (failure == 0 && launch.userId && ::setuid(*launch.userId) != 0) failure = errno;
        if (failure == 0 && ::chdir(launch.workingDirectory.c_str()) != 0) failure = errno;
        if (failure == 0 && launch.openFileLimit) {
            // The exec pipe's end is kept (it closes on exec) to report a failure.
            if (execPipe[1] > STDERR_FILENO + 1) ::dup2(execPipe[1], STDERR_FILENO + 1);
            // dup2 leaves close-on-exec off on the copy, so it is set again; otherwise the running
            // game would hold the pipe open and the parent's read would wait for it. With the pipe
            // at 3, everything from 4 up can be closed.
            execPipe[1] = STDERR_FILENO + 1;
            ::fcntl(execPipe[1], F_SETFD, FD_CLOEXEC);
            ::close_range(STDERR_FILENO + 2, ~0U, 0);
            const rlimit limit{*launch.openFileLimit, *launch.openFileLimit};
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) failure = errno;
        }
        if (failure == 0) {
            ::execve(argv[0], argv.data(), envp.data());
            failure = errno;
        }
        // Reached only on failure. _exit skips the exit handlers and stdio buffers copied from the
        // parent, which would otherwise run or be flushed twice.
        [[maybe_unused]] ssize_t ignored = ::write(execPipe[1], &failure, sizeof failure);
        ::_exit(127);
    }
    ::close(errFd);
    if (outFd >= 0) ::close(outFd);
    ::close(execPipe[1]);
    // The read waits for the child: end of file (0 bytes) means exec closed the last write end, a
    // whole int means a step failed. The parent's own write end must be closed by now, or end of
    // file would never come.
    int childError = 0;
    const ssize_t got = ::read(execPipe[0], &childError, sizeof childError);
    ::close(execPipe[0]);
    // A constructor that throws runs no destructor, so the failed child is reaped here.
    if (got == sizeof childError) {
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::runtime_error("cannot start " + binary + ": " + std::strerror(childError));
    }
}

GameProcess::~GameProcess() { Kill(); }

bool GameProcess::HasExited() {
    // A child can be reaped only once, so the stored status answers later calls.
    if (status_) return true;
    int waitStatus = 0;
    if (pid_ > 0 && ::waitpid(pid_, &waitStatus, WNOHANG) == pid_) status_ = Decode(waitStatus);
    return status_.has_value();
}

std::optional<ExitStatus> GameProcess::WaitForExit(std::chrono::steady_clock::duration timeout) {
    PollUntil([&] { return HasExited(); }, timeout, 10ms);
    return status_;
}

// A negative id signals the whole process group, helpers included; the second kill reaches the
// child even if it has moved to another group. The blocking wait then reaps it and records how it
// ended.
void GameProcess::Kill() {
    if (pid_ <= 0 || HasExited()) return;
    ::kill(-pid_, SIGKILL);
    ::kill(pid_, SIGKILL);
    int waitStatus = 0;
    if (::waitpid(pid_, &waitStatus, 0) == pid_) status_ = Decode(waitStatus);
}

void GameProcess::Signal(int number) {
    if (pid_ > 0 && !HasExited()) ::kill(pid_, number);
}

// The links in /proc show resolved paths, so the wanted path is resolved before comparing. A
// folder that cannot be opened gives an empty iteration, hence false.
bool GameProcess::HasOpen(const std::filesystem::path& file) const {
    std::error_code error;
    const auto wanted = std::filesystem::weakly_canonical(file, error);
    const std::filesystem::path fdFolder = "/proc/" + std::to_string(pid_) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(fdFolder, error)) {
        std::error_code linkError;
        const auto target = std::filesystem::read_symlink(entry.path(), linkError);
        if (!linkError && target == wanted) return true;
    }
    return false;
}

}  // namespace pellamo::testsupport
