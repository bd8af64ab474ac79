/*
 * Takes a snapshot of /proc and narrows it step by step: ProcessStats reads and splits each stat
 * line, ProcessesNamed keeps one command name and adds parent and owner, and the last two
 * functions filter that by parent or by user. Each call reads /proc again, so two calls can see
 * different processes.
 */
#include "tests/support/RunningProcesses.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

namespace pellamo::testsupport {

std::vector<ProcessStat> ProcessStats() {
    std::vector<ProcessStat> found;
    // With the error code, a /proc that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pidText = entry.path().filename().string();
        // Process folders have purely numeric names; others, such as "self", are skipped.
        if (pidText.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream file(entry.path() / "stat");
        std::string line;
        if (!std::getline(file, line)) continue;
        // "pid (comm) state ppid ...": comm may hold spaces and parentheses,
        // so it ends at the last ')'.
        const auto open = line.find('(');
        // For "42 (a) b) S 1" the command is "a) b" and the fields are " S 1", with the leading
        // space kept.
        const auto close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        ProcessStat process;
        process.pid = static_cast<pid_t>(std::stol(pidText));
        process.command = line.substr(open + 1, close - open - 1);
        process.fields = line.substr(close + 1);
        found.push_back(std::move(process));
    }
    return found;
}

std::vector<RunningProcess> ProcessesNamed(const std::string& command) {
    std::vector<RunningProcess> found;
    for (const ProcessStat& listed : ProcessStats()) {
        // The kernel cuts this name to 15 characters, so a longer program name has to be passed in
        // its cut form.
        if (listed.command != command) continue;
        RunningProcess process;
        process.pid = listed.pid;
        char state = 0;
        // The state is one letter and the parent's id follows it; >> skips the space in front.
        std::istringstream(listed.fields) >> state >> process.parent;
        struct stat owner = {};
        // The process may have ended since its stat line was read, and is then left out.
        if (::stat(("/proc/" + std::to_string(listed.pid)).c_str(), &owner) != 0) continue;
        process.owner = owner.st_uid;
        found.push_back(process);
    }
    return found;
}

std::vector<pid_t> ChildrenNamed(pid_t parent, const std::string& command) {
    std::vector<pid_t> found;
    for (const RunningProcess& process : ProcessesNamed(command))
        if (process.parent == parent) found.push_back(process.pid);
    return found;
}

std::vector<pid_t> UsersProcessesNamed(uid_t owner, const std::string& command) {
    std::vector<pid_t> found;
    for (const RunningProcess& process : ProcessesNamed(command))
        if (process.owner == owner) found.push_back(process.pid);
    return found;
}

}  // namespace pellamo::testsupport
