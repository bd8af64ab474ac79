// Figures the kernel keeps about a running process, read from /proc.
#pragma once

#include <sys/types.h>

#include <optional>

namespace pellamo::bench {

// The peak resident set ("VmHWM") in KiB.
std::optional<long> PeakResidentKib(pid_t pid);
// User plus system CPU time in clock ticks (utime + stime).
std::optional<long> CpuTicks(pid_t pid);

// Nanoseconds all the process's threads have run, and have waited ready to
// run while other processes had the CPU (from /proc/PID/task/*/schedstat).
// On a busy machine the second tells how much of a wall-clock time was not
// the process's own doing.
struct ScheduleTimes {
    long long onCpuNs = 0;
    long long waitingForCpuNs = 0;
};
std::optional<ScheduleTimes> ReadScheduleTimes(pid_t pid);

// Voluntary plus involuntary context switches, summed over all the process's
// threads (/proc/PID/task/*/status): every wake-up of a sleeping thread counts
// at least one, however little it then does, which CPU ticks would miss.
std::optional<long long> ContextSwitches(pid_t pid);

}  // namespace pellamo::bench
