// Sound through a real server on two shared virtual cores: a run that breaks
// may be the game's fault or the host's, which now and then holds the whole
// machine (a real-time thread included) or takes a large share of its CPU
// time for seconds ("steal"). No buffer of a player's size rides that out.
// Runs are repeated until one is whole; each broken run is judged by what the
// machine did meanwhile, so that a real fault, which breaks runs on a calm
// machine too, still fails, and a host that was busy throughout leaves the
// question open instead of failing it.
#pragma once

#include <functional>
#include <string>

namespace pellamo::testsupport {

struct WholeRunsResult {
    // A run came through with nothing wrong.
    bool whole = false;
    // Some broken run met a calm machine: the breaks are the program's.
    bool brokenOnACalmMachine = false;
    // Each broken run: what went wrong and what the machine did meanwhile.
    std::string report;
};

// Calls run() up to `runs` times, until it returns no problems (an empty
// string). Each broken run is printed on standard error as it happens.
WholeRunsResult RunUntilWhole(int runs, const std::function<std::string()>& run);

// The share of all CPU time the hypervisor took from this machine since the
// last call (0 to 1), from /proc/stat; 0 where the kernel does not count it.
class HostSteal {
public:
    HostSteal();
    double TakeShare();

private:
    unsigned long long stolen_ = 0;
    unsigned long long total_ = 0;
};

}  // namespace pellamo::testsupport
