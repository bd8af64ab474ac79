#include "tests/support/WholeRuns.h"

#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "tests/support/StallProbe.h"

namespace pellamo::testsupport {
namespace {

// A real-time thread held this long, or this share of the CPU taken, and a
// 20 ms server buffer may run dry without any fault of the program's.
constexpr long long StalledMicroseconds = 10'000;
constexpr double BusyHostShare = 0.10;

struct CpuTimes {
    unsigned long long stolen = 0;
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
    }
    return times;
}

}  // namespace

HostSteal::HostSteal() {
    const CpuTimes now = ReadCpuTimes();
    stolen_ = now.stolen;
    total_ = now.total;
}

double HostSteal::TakeShare() {
    const CpuTimes now = ReadCpuTimes();
    const unsigned long long total = now.total - total_, stolen = now.stolen - stolen_;
    stolen_ = now.stolen;
    total_ = now.total;
    return total == 0 ? 0.0 : static_cast<double>(stolen) / static_cast<double>(total);
}

WholeRunsResult RunUntilWhole(int runs, const std::function<std::string()>& run) {
    StallProbe probe;
    HostSteal steal;
    WholeRunsResult result;
    for (int attempt = 1; attempt <= runs; ++attempt) {
        probe.TakeWorstLateness();
        steal.TakeShare();
        const std::string problems = run();
        const long long late = probe.TakeWorstLateness().count();
        const double stolen = steal.TakeShare();
        if (problems.empty()) {
            result.whole = true;
            return result;
        }
        const bool calm = late < StalledMicroseconds && stolen < BusyHostShare;
        result.brokenOnACalmMachine = result.brokenOnACalmMachine || calm;
        std::ostringstream line;
        line << "\nrun " << attempt << " (meanwhile a real-time thread woke up to " << std::fixed
             << std::setprecision(1) << late / 1000.0 << " ms late and the host took " << std::setprecision(0)
             << stolen * 100 << " % of the CPU" << (calm ? "" : ": not the program's fault") << "): " << problems;
        std::cerr << "a run was not heard whole:" << line.str() << "\n";
        result.report += line.str();
    }
    return result;
}

}  // namespace pellamo::testsupport
