// Closing the window in the middle of a round, right after a speed change:
// the close must end the game with status 0 every time. The fault it guards
// against showed in a few runs out of fifty, so the close is repeated many
// times on one X server.
#include <thread>

#include <gtest/gtest.h>

#include "records/Records.h"
#include "tests/e2e/GameFixture.h"

namespace pellamo::e2e {

using namespace testsupport;
using namespace std::chrono_literals;
namespace {

constexpr int Runs = 60;
// The close comes this much later in each run than in the one before, so the
// runs spread over the first notes of the round: the waits before and between
// them and the notes themselves.
constexpr auto DelayStep = 10ms;

class CloseDuringRound : public GameTest {
protected:
    // One start, speed click, Return and close; what went wrong, or nothing.
    std::optional<std::string> OneRun(int run, std::chrono::milliseconds closeDelay) {
        GameLaunch launch = LaunchSettings();
        launch.stderrFile = folder_.File(("stderr-" + std::to_string(run) + ".txt").c_str());
        StartGame(launch);
        if (!WaitForGameWindow()) return "the window did not appear";
        const std::filesystem::path speedFile = folder_.Work() / records::SpeedFileName;
        const std::optional<Bytes> before = ReadBytesIfAny(speedFile);
        X().Click(GameWindow(), CentreX(SlowerButton), CentreY(SlowerButton), Button1);
        if (!PollUntil([&] { return ReadBytesIfAny(speedFile) != before; }, LongWait))
            return "the speed click changed nothing";
        X().PressKey(XK_Return);
        std::this_thread::sleep_for(closeDelay);
        X().RequestClose(GameWindow());
        const auto status = game_->WaitForExit(LongWait);
        if (!status) return "the game still ran after the close";
        const std::string printed = ReadText(launch.stderrFile);
        if (!status->exited || status->code != 0) return status->Describe() + "; stderr:\n" + printed;
        // An X error that no longer ends the game must not happen at all either.
        if (printed.find("X Error") != std::string::npos || printed.find("X error") != std::string::npos)
            return "an X error on the way out:\n" + printed;
        return std::nullopt;
    }
};

TEST_F(CloseDuringRound, EndsWithStatusZeroEveryTime) {
    int failures = 0;
    std::string first;
    for (int run = 0; run < Runs; ++run) {
        // Each run starts from the default speed, so the click always changes it.
        std::filesystem::remove(folder_.Work() / records::SpeedFileName);
        const auto delay = run * DelayStep;
        if (const auto failure = OneRun(run, delay)) {
            ++failures;
            if (first.empty()) first = "closed " + std::to_string(delay.count()) + " ms after Return: " + *failure;
        }
    }
    EXPECT_EQ(failures, 0) << "of " << Runs << " closes; the first: " << first;
}

}  // namespace
}  // namespace pellamo::e2e
