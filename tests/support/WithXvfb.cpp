// pellamo_with_xvfb COMMAND [ARG...]: runs the command with DISPLAY set to a
// private Xvfb started the same way as the tests start theirs, and stops the
// server when the command ends. Exits with the command's status.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "tests/support/XvfbSession.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pellamo_with_xvfb COMMAND [ARG...]\n");
        return 2;
    }
    try {
        // Room for the game's window at twice its size.
        const pellamo::testsupport::XvfbSession xvfb(640, 480);
        ::setenv("DISPLAY", xvfb.DisplayName().c_str(), 1);
        const pid_t child = ::fork();
        if (child < 0) throw std::runtime_error("fork failed");
        if (child == 0) {
            ::execvp(argv[1], argv + 1);
            std::perror(argv[1]);
            ::_exit(127);
        }
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pellamo_with_xvfb: %s\n", error.what());
        return 1;
    }
}
