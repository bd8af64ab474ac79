// Kills a saving child with SIGKILL at random moments, again and again, so a
// test can check after each kill that what was saved is still whole.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace pellamo::testsupport {

struct KillLoopPlan {
    int iterations = 200;
    // Forks are slow under the sanitizers and on a busy machine, so the loop
    // also stops after a time budget, but never before this many kills.
    int minIterations = 40;
    std::chrono::milliseconds budget{2000};
    int maxDelayMicroseconds = 500;
    unsigned seed = 12345;  // fixed, so a failure can be replayed
};

struct Saver {
    // In the child, before its first save: empty to go on, else why the case
    // cannot mean anything here (the loop then ends as skipped).
    std::function<std::string()> prepare;
    // In the child, over and over; `second` flips between the two values.
    std::function<void(bool second)> save;
    // In the parent after each kill, with the kill's number: false stops the
    // loop (the check has reported its own failure).
    std::function<bool(int iteration)> checkAfterKill;
};

struct KillLoopResult {
    int iterations = 0;
    // Kills that landed while a save was under way: without them the loop proves nothing.
    int killedInsideSave = 0;
    std::string skipped;  // why the saver could not run the case
    std::string failure;  // what went wrong with the saving child itself
};

KillLoopResult RunKillLoop(const KillLoopPlan& plan, const Saver& saver);

}  // namespace pellamo::testsupport
