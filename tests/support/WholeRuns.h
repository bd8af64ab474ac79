// Sound through a real server on two shared virtual cores: a run that breaks
// may be the game's fault or the machine's. The host now and then holds the
// whole machine (a real-time thread included) or takes a large share of its
// CPU time for seconds ("steal"), and other programs on a shared machine may
// keep every core busy. No buffer of a player's size rides that out.
// Runs are repeated until one is whole; each broken run is judged by what the
// machine did meanwhile, so that a real fault, which breaks runs on a calm
// machine too, still fails, and a machine that was busy throughout leaves the
// question open instead of failing it.
// In a sanitized build the code that fills the buffers is several times
// slower than the one players run, so its timing is not judged at all there:
// the sounds are played once, for the memory checks.
#pragma once

#include <functional>
#include <string>

namespace pellamo::testsupport {

struct WholeRunsResult {
    // A run came through with nothing wrong.
    bool whole = false;
    // Some broken run met a calm machine: the breaks are the program's.
    bool brokenOnACalmMachine = false;
    // Why the breaks say nothing about the program, when none was whole and
    // none met a calm machine.
    std::string noVerdict;
    // Each broken run: what went wrong and what the machine did meanwhile.
    std::string report;
};

// Calls run() up to `runs` times, until it returns no problems (an empty
// string). Each broken run is printed on standard error as it happens.
WholeRunsResult RunUntilWhole(int runs, const std::function<std::string()>& run);

// What the machine did between two calls of Take().
struct MachineLoad {
    // The share of all CPU time the hypervisor took (steal), 0 to 1; 0 where
    // the kernel does not count it.
    double stolen = 0;
    // The share of the time some runnable task waited for a CPU (the kernel's
    // pressure stall information, /proc/pressure/cpu "some"), 0 to 1; 0 where
    // the kernel does not report it.
    double cpuPressure = 0;
    // The share of all CPU time that went to programs other than this process
    // and its descendants (a sound server and a game it started), 0 to 1.
    double others = 0;
};

class MachineLoadMeter {
public:
    MachineLoadMeter();
    // What the machine did since the last call (or since it was made).
    MachineLoad Take();

private:
    unsigned long long stolen_ = 0, busy_ = 0, total_ = 0;
    unsigned long long ours_ = 0;
    unsigned long long pressureMicroseconds_ = 0;
    long long wallMicroseconds_ = 0;
};

}  // namespace pellamo::testsupport
