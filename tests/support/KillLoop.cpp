/*
 * Forks a child that saves without end, kills it after a random delay and lets the caller check
 * what is left, once per iteration. A pipe tells the parent either that the first save is done or
 * that the case cannot run, followed by the reason. Shared memory holds insideSave, which outlives
 * the kill. The loop stops early at a failure, a skip or a refused check, and the result keeps the
 * counts up to there.
 */
#include "tests/support/KillLoop.h"

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <new>
#include <random>

namespace pellamo::testsupport {
namespace {

// Shared with the saving child, so the parent knows where the child was when
// it died without relying on how a save works.
struct SaverProgress {
    std::atomic<int> insideSave;
};

constexpr char Ready = 'r';
constexpr char CannotRun = 'x';

// Runs in the forked child and leaves only through _exit or the kill, even after an exception, so
// the exit handlers and destructors copied from the parent do not run a second time.
[[noreturn]] void SaveForever(const Saver& saver, SaverProgress& progress, int reportFd) {
    try {
        const std::string reason = saver.prepare ? saver.prepare() : std::string();
        if (!reason.empty()) {
            [[maybe_unused]] const ssize_t sent = ::write(reportFd, &CannotRun, 1);
            [[maybe_unused]] const ssize_t text = ::write(reportFd, reason.data(), reason.size());
            ::_exit(4);
        }
        bool second = true;
        bool announced = false;
        for (;;) {
            progress.insideSave.store(1);
            saver.save(second);
            progress.insideSave.store(0);
            second = !second;
            // The parent starts its clock only once saving really runs.
            if (!announced) announced = ::write(reportFd, &Ready, 1) == 1;
        }
    } catch (...) {
        ::_exit(2);
    }
}

void SleepMicroseconds(int microseconds) {
    // microseconds must stay below 1,000,000, since tv_nsec has to be less than a second; the
    // default cap of 500 gives 500,000 ns. An interrupted sleep goes on with the time left over.
    timespec pause{0, static_cast<long>(microseconds) * 1000};
    while (::nanosleep(&pause, &pause) != 0) {
    }
}

// Reads until end of file, so the caller must have closed its own copy of the write end first.
std::string ReadRest(int fd) {
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

}  // namespace

KillLoopResult RunKillLoop(const KillLoopPlan& plan, const Saver& saver) {
    KillLoopResult result;
    void* shared = ::mmap(nullptr, sizeof(SaverProgress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) {
        result.failure = "mmap failed";
        return result;
    }
    auto* progress = new (shared) SaverProgress{};

    std::mt19937 random(plan.seed);
    std::uniform_int_distribution<int> delay(0, plan.maxDelayMicroseconds);
    const auto deadline = std::chrono::steady_clock::now() + plan.budget;
    // With the default plan the clock is ignored while i is below 40; after that the loop ends at
    // 2000 ms or 200 iterations, whichever comes first.
    for (int i = 0; i < plan.iterations && (i < plan.minIterations || std::chrono::steady_clock::now() < deadline);
         ++i) {
        ++result.iterations;
        // A child killed during a save leaves 1 here, which must not count for the next child.
        progress->insideSave.store(0);
        int report[2];
        if (::pipe(report) != 0) {
            result.failure = "pipe failed";
            break;
        }
        const pid_t child = ::fork();
        if (child < 0) {
            ::close(report[0]);
            ::close(report[1]);
            result.failure = "fork failed";
            break;
        }
        if (child == 0) {
            ::close(report[0]);
            SaveForever(saver, *progress, report[1]);
        }
        ::close(report[1]);
        char word = 0;
        // A child that ends before writing closes the pipe, so the read gives 0 bytes instead of
        // blocking.
        const bool reported = ::read(report[0], &word, 1) == 1;
        if (reported && word == CannotRun) {
            result.skipped = ReadRest(report[0]);
            ::close(report[0]);
            ::waitpid(child, nullptr, 0);
            break;
        }
        ::close(report[0]);
        if (reported) SleepMicroseconds(delay(random));
        ::kill(child, SIGKILL);
        int status = 0;
        if (::waitpid(child, &status, 0) != child) {
            result.failure = "waitpid failed";
            break;
        }
        // The number reported is the raw wait status: a child that left with _exit(2) shows as 512
        // on Linux.
        if (!reported || word != Ready) {
            result.failure = "in iteration " + std::to_string(i) +
                             " the saving child failed before its first save, status " + std::to_string(status);
            break;
        }
        // Reached when a later save threw or crashed, so the child ended before the kill could.
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            result.failure = "in iteration " + std::to_string(i) + " the saving child ended with status " +
                             std::to_string(status) + " instead of the kill";
            break;
        }
        // Read after waitpid, when the child can no longer change it; adds 1 for a kill during a
        // save, else 0.
        result.killedInsideSave += progress->insideSave.load();
        if (saver.checkAfterKill && !saver.checkAfterKill(i)) break;
    }
    ::munmap(shared, sizeof(SaverProgress));
    return result;
}

}  // namespace pellamo::testsupport
