// Runs part of a test in a child process with a network namespace of its
// own, where the uevent messages it sends reach only its own listeners.
#pragma once

#include <functional>
#include <string>

namespace pellamo::testsupport {

struct PrivateNetworkRun {
    // False when no namespace could be made (not root, or a sandbox that
    // forbids it): the test cannot run here.
    bool ran = false;
    // What `part` returned: empty for success, else why it failed; or why
    // the child did not finish.
    std::string failure;
};

// Forks; the child enters a new network namespace and runs `part`, whose
// answer comes back through a pipe. The child is killed after `deadlineMs`.
PrivateNetworkRun RunInPrivateNetwork(const std::function<std::string()>& part, int deadlineMs = 10000);

}  // namespace pellamo::testsupport
