/*
 * Parses /proc text afresh on each call and keeps no state, so the cost of a span is the
 * difference of two readings. A process that cannot be read gives an empty result, while a thread
 * that vanishes during a sum is just left out.
 */
#include "bench/ProcStats.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace pellamo::bench {

std::optional<long> PeakResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // From "VmHWM:  5124 kB" the six characters of the label are cut; stol skips the blanks
        // and stops at the unit, giving 5124.
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return std::nullopt;
}

std::optional<long> CpuTicks(pid_t pid) {
    std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(statFile, text);
    // The command name may hold spaces and brackets; the fields after it don't.
    const auto nameEnd = text.rfind(')');
    if (nameEnd == std::string::npos) return std::nullopt;
    // In "42 (a b) S 1" the last bracket is at index 7, so the fields start at 9, on the state.
    std::istringstream fields(text.substr(nameEnd + 2));
    std::string field;
    long utime = 0, stime = 0;
    // After the name: state is field 3, utime 14 and stime 15.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14) utime = std::stol(field);
        if (number == 15) stime = std::stol(field);
    }
    // A line that ends before field 15 leaves the stream failed, so no partial sum is returned.
    if (!fields) return std::nullopt;
    return utime + stime;
}

std::optional<ScheduleTimes> ReadScheduleTimes(pid_t pid) {
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", error);
    if (error) return std::nullopt;
    ScheduleTimes total;
    for (const auto& task : tasks) {
        std::ifstream schedstat(task.path() / "schedstat");
        long long onCpu = 0, waiting = 0;
        if (schedstat >> onCpu >> waiting) {
            total.onCpuNs += onCpu;
            total.waitingForCpuNs += waiting;
        }
    }
    return total;
}

std::optional<long long> ContextSwitches(pid_t pid) {
    std::error_code error;
    std::filesystem::directory_iterator tasks("/proc/" + std::to_string(pid) + "/task", error);
    if (error) return std::nullopt;
    // Covers only threads still listed: the counts of ended ones drop out, so a later total can be
    // smaller.
    long long total = 0;
    for (const auto& task : tasks) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
                total += std::stoll(line.substr(line.find(':') + 1));
            }
        }
    }
    return total;
}

}  // namespace pellamo::bench
