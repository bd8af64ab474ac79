// The processes running now, from /proc: the tests check that the game left
// no daemon behind, find the helpers a bus or a screen reader started, and
// add up the CPU time of their own process tree.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace pellamo::testsupport {

// One process's /proc/PID/stat, split where its command name ends.
struct ProcessStat {
    pid_t pid = 0;
    std::string command;  // as /proc/PID/comm gives it
    std::string fields;   // the rest from the state on: "S 1234 ..."
};

// Every process alive now; one that ends while it is read is left out.
std::vector<ProcessStat> ProcessStats();

struct RunningProcess {
    pid_t pid = 0;
    pid_t parent = 0;
    uid_t owner = 0;
};

// The processes alive now whose command name is `command`.
std::vector<RunningProcess> ProcessesNamed(const std::string& command);

// Of those, the ones whose parent is `parent`.
std::vector<pid_t> ChildrenNamed(pid_t parent, const std::string& command);

// Of those, the ones that `owner` runs.
std::vector<pid_t> UsersProcessesNamed(uid_t owner, const std::string& command);

}  // namespace pellamo::testsupport
