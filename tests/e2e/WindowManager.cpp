/*
 * Runs a window manager as a child process and ties its life to the object. The constructor forks
 * and executes the command, then asks the X server repeatedly whether a manager has announced
 * itself. Stop ends and reaps the child, on destruction or after a failed start.
 */
#include "tests/e2e/WindowManager.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "tests/support/Polling.h"

namespace pellamo::e2e {

using namespace testsupport;
using namespace std::chrono_literals;
namespace {

// A window manager announces itself with _NET_SUPPORTING_WM_CHECK on the root.
bool ManagerRuns(const std::string& displayName) {
    // Each look opens and closes its own connection, so nothing stays open between polls.
    Display* display = XOpenDisplay(displayName.c_str());
    if (display == nullptr) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    // Success alone is not enough: Xlib also returns it for a property that does not exist, with a
    // count of 0.
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       count == 1;
    if (data != nullptr) XFree(data);
    XCloseDisplay(display);
    return found;
}

}  // namespace

WindowManager::WindowManager(const std::vector<std::string>& command, const std::string& displayName) {
    // Built before the fork. The pointers refer to the strings in command, which must stay
    // unchanged until exec; execvp needs the closing null.
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork for " + command.front() + " failed");
    // The death signal keeps the manager from outliving a test process that crashes before its
    // destructors run.
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int devNull = ::open("/dev/null", O_RDWR);
        ::dup2(devNull, STDIN_FILENO);
        ::dup2(devNull, STDOUT_FILENO);
        ::dup2(devNull, STDERR_FILENO);
        ::setenv("DISPLAY", displayName.c_str(), 1);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    // The child itself is not watched here, so a command that cannot be executed is noticed only
    // when LongWait runs out.
    if (!PollUntil([&] { return ManagerRuns(displayName); }, LongWait, 20ms)) {
        // Needed because the destructor does not run for a constructor that throws.
        Stop();
        throw std::runtime_error(command.front() + " did not take the screen (is it installed?)");
    }
}

WindowManager::~WindowManager() { Stop(); }

// Does nothing once pid_ is -1. The child is reaped on both paths, so no zombie remains.
void WindowManager::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    if (!PollUntil([&] { return ::waitpid(pid_, nullptr, WNOHANG) == pid_; }, ShortWait)) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
}

}  // namespace pellamo::e2e
