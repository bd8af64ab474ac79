// Twenty copies of the game started at once on one display with one runtime
// folder: the lock lets exactly one through, and the rest leave quietly. Once
// that one is killed outright, without a chance to clean up, a new copy starts.
#include <signal.h>

#include <memory>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "tests/hardening/HardeningFixture.h"

namespace pellamo::hardening {

using namespace testsupport;
using namespace std::chrono_literals;
namespace {

using namespace e2e;

constexpr int Copies = 20;
// Long enough for a second window to map if the lock had let a second copy in.
constexpr auto WatchForSecondWindow = 2s;

using ManyCopies = HardeningGameTest;

TEST_F(ManyCopies, TwentyAtOnceShowOneWindowAndAKilledCopyMakesWayForANewOne) {
    std::vector<std::unique_ptr<GameProcess>> copies;
    for (int i = 0; i < Copies; ++i) {
        GameLaunch launch = LaunchSettings();
        launch.stderrFile = folder_.Root() / ("copy-" + std::to_string(i) + "-stderr.txt");
        copies.push_back(std::make_unique<GameProcess>(launch));
    }
    auto countExited = [&] {
        int exited = 0;
        for (auto& copy : copies) exited += copy->HasExited() ? 1 : 0;
        return exited;
    };
    ASSERT_TRUE(PollUntil([&] { return countExited() >= Copies - 1; }, LongWait))
        << "only " << countExited() << " of " << Copies << " copies left";

    GameProcess* running = nullptr;
    int leftQuietly = 0;
    std::ostringstream otherEndings;
    for (auto& copy : copies) {
        const auto status = copy->WaitForExit(0s);
        if (!status) {
            running = copy.get();
        } else if (status->exited && status->code == 0) {
            ++leftQuietly;
        } else {
            otherEndings << ' ' << status->Describe();
        }
    }
    EXPECT_EQ(leftQuietly, Copies - 1) << "other endings:" << otherEndings.str();
    ASSERT_NE(running, nullptr) << "no copy kept running";
    ASSERT_TRUE(WaitForGameWindow());
    EXPECT_FALSE(PollUntil([&] { return X().WindowsTitled(GameTitle).size() > 1; }, WatchForSecondWindow))
        << X().WindowsTitled(GameTitle).size() << " windows titled " << GameTitle;

    running->Kill();
    const auto killed = running->WaitForExit(LongWait);
    ASSERT_TRUE(killed && !killed->exited && killed->code == SIGKILL);
    ASSERT_TRUE(PollUntil([&] { return X().WindowsTitled(GameTitle).empty(); }, LongWait))
        << "the killed copy's window stayed";

    StartGame();
    ASSERT_TRUE(WaitForGameWindow()) << "no new copy after the running one was killed; stderr:\n"
                                     << ReadText(StderrFile());
    EXPECT_FALSE(game_->HasExited());
}

}  // namespace
}  // namespace pellamo::hardening
