#include "tests/support/WholeRuns.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>

#include "tests/support/RunningProcesses.h"
#include "tests/support/StallProbe.h"

namespace pellamo::testsupport {
namespace {

// A real-time thread held this long, or this share of the CPU taken by the
// host, and a 20 ms server buffer may run dry without any fault of the
// program's. So may it when tasks wait for a CPU this share of the time while
// other programs take this share of all CPU time; pressure alone cannot tell,
// since a program that wakes far too often keeps the test's own busy core
// waiting as well. On a machine that runs nothing else the sound tests see
// 1 to 2 % pressure, and other programs take next to nothing.
constexpr long long StalledMicroseconds = 10'000;
constexpr double BusyHostShare = 0.10;
constexpr double ContendedCpuShare = 0.05;
constexpr double OthersCpuShare = 0.10;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SanitizedBuild = true;
#else
constexpr bool SanitizedBuild = false;
#endif

struct CpuTimes {
    unsigned long long stolen = 0;
    unsigned long long busy = 0;
    unsigned long long total = 0;
};

// The first line of /proc/stat: user nice system idle iowait irq softirq steal ...
CpuTimes ReadCpuTimes() {
    std::ifstream stat("/proc/stat");
    std::string label;
    stat >> label;
    CpuTimes times;
    unsigned long long value = 0;
    for (int field = 0; field < 8 && stat >> value; ++field) {
        times.total += value;
        if (field == 7) times.stolen = value;
        if (field != 3 && field != 4 && field != 7) times.busy += value;
    }
    return times;
}

// The CPU time, in the same clock ticks as /proc/stat, of this process and
// every descendant alive now, with what their reaped children used.
unsigned long long OurCpuTicks() {
    struct Process {
        pid_t parent = 0;
        unsigned long long ticks = 0;
    };
    std::map<pid_t, Process> processes;
    for (const ProcessStat& listed : ProcessStats()) {
        // state ppid ... (fields 3 on).
        std::istringstream fields(listed.fields);
        std::string state;
        Process process;
        fields >> state >> process.parent;
        std::string skipped;
        for (int field = 5; field <= 13; ++field) fields >> skipped;
        unsigned long long utime = 0, stime = 0, cutime = 0, cstime = 0;
        if (!(fields >> utime >> stime >> cutime >> cstime)) continue;
        process.ticks = utime + stime + cutime + cstime;
        processes[listed.pid] = process;
    }
    const auto ours = [&](pid_t pid) {
        for (int depth = 0; pid > 1 && depth < 64; ++depth) {
            if (pid == ::getpid()) return true;
            const auto found = processes.find(pid);
            if (found == processes.end()) return false;
            pid = found->second.parent;
        }
        return false;
    };
    unsigned long long ticks = 0;
    for (const auto& [pid, process] : processes)
        if (ours(pid)) ticks += process.ticks;
    return ticks;
}

// The first line of /proc/pressure/cpu: "some avg10=… avg60=… avg300=… total=µs".
unsigned long long ReadCpuPressureMicroseconds() {
    std::ifstream pressure("/proc/pressure/cpu");
    std::string word;
    while (pressure >> word && word != "full") {
        if (word.rfind("total=", 0) == 0) return std::stoull(word.substr(6));
    }
    return 0;
}

long long WallMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

MachineLoadMeter::MachineLoadMeter() { Take(); }

MachineLoad MachineLoadMeter::Take() {
    const CpuTimes now = ReadCpuTimes();
    const unsigned long long ours = OurCpuTicks();
    const unsigned long long pressure = ReadCpuPressureMicroseconds();
    const long long wall = WallMicroseconds();
    const double total = static_cast<double>(now.total - total_);
    const long long elapsed = wall - wallMicroseconds_;
    MachineLoad load;
    if (total > 0) {
        load.stolen = static_cast<double>(now.stolen - stolen_) / total;
        // A process of ours that ended and was reaped by none of ours takes its
        // ticks along; ours then count as none, and others as all the rest.
        const double busy = static_cast<double>(now.busy - busy_);
        const double oursSpent = ours >= ours_ ? static_cast<double>(ours - ours_) : 0.0;
        load.others = std::max(0.0, busy - oursSpent) / total;
    }
    load.cpuPressure =
        elapsed <= 0 ? 0.0 : static_cast<double>(pressure - pressureMicroseconds_) / static_cast<double>(elapsed);
    stolen_ = now.stolen;
    busy_ = now.busy;
    total_ = now.total;
    ours_ = ours;
    pressureMicroseconds_ = pressure;
    wallMicroseconds_ = wall;
    return load;
}

WholeRunsResult RunUntilWhole(int runs, const std::function<std::string()>& run) {
    StallProbe probe;
    MachineLoadMeter meter;
    WholeRunsResult result;
    if (SanitizedBuild) runs = 1;
    for (int attempt = 1; attempt <= runs; ++attempt) {
        probe.TakeWorstLateness();
        meter.Take();
        const std::string problems = run();
        const long long late = probe.TakeWorstLateness().count();
        const MachineLoad load = meter.Take();
        if (problems.empty()) {
            result.whole = true;
            return result;
        }
        const bool contended = load.cpuPressure >= ContendedCpuShare && load.others >= OthersCpuShare;
        const bool calm = !SanitizedBuild && late < StalledMicroseconds && load.stolen < BusyHostShare && !contended;
        result.brokenOnACalmMachine = result.brokenOnACalmMachine || calm;
        std::ostringstream line;
        line << "\nrun " << attempt << " (meanwhile a real-time thread woke up to " << std::fixed
             << std::setprecision(1) << late / 1000.0 << " ms late, the host took " << std::setprecision(0)
             << load.stolen * 100 << " % of the CPU, other programs " << load.others * 100
             << " % and tasks waited for a CPU " << load.cpuPressure * 100 << " % of the time"
             << (calm ? "" : ": not the program's fault") << "): " << problems;
        std::cerr << "a run was not heard whole:" << line.str() << "\n";
        result.report += line.str();
    }
    if (!result.brokenOnACalmMachine) {
        result.noVerdict = SanitizedBuild
                               ? "a sanitized build's sound timing is not judged"
                               : "the machine was busy during each of " + std::to_string(runs) + " broken runs";
    }
    return result;
}

}  // namespace pellamo::testsupport
