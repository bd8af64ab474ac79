// The real game started into a hostile folder or environment: a FIFO where a
// record should be must not hold up the start, a game with no display to show
// on must say so and end, before it takes the lock or makes a record, and a
// session without a D-Bus bus must not get a bus daemon that outlives the game.
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "records/Records.h"
#include "tests/hardening/HardeningFixture.h"
#include "tests/support/GameFolder.h"
#include "tests/support/LaunchAs.h"
#include "tests/support/RunningProcesses.h"

namespace pellamo::hardening {

using namespace testsupport;
namespace {

using namespace e2e;

using HostileStart = HardeningGameTest;

// Before the fix the game waited in open() for a writer, with no window.
TEST_F(HostileStart, AFifoRecordIsReplacedByTheDefaultAndTheWindowOpens) {
    for (const char* name : {records::BestFileName, records::SpeedFileName}) {
        ASSERT_EQ(::mkfifo((folder_.Work() / name).c_str(), 0600), 0) << name;
    }
    StartGame();
    ASSERT_TRUE(WaitForGameWindow()) << "stderr:\n" << ReadText(StderrFile());

    EXPECT_TRUE(std::filesystem::is_regular_file(RecFile()));
    EXPECT_TRUE(std::filesystem::is_regular_file(SpeedFile()));
    EXPECT_EQ(ReadBytesIfAny(RecFile()), (std::vector<std::uint8_t>{0x00, 0x00, 0x00}));
    EXPECT_EQ(ReadBytesIfAny(SpeedFile()), (std::vector<std::uint8_t>{0x03, 0x00, 0x00}));
    EXPECT_FALSE(game_->HasExited());
}

// Processes that this test process adopted (it is their subreaper) and that
// carry one of the given command names.
std::vector<pid_t> AdoptedProcessesNamed(const std::vector<std::string>& names) {
    std::vector<pid_t> found;
    for (const std::string& name : names) {
        const std::vector<pid_t> named = ChildrenNamed(::getpid(), name);
        found.insert(found.end(), named.begin(), named.end());
    }
    return found;
}

struct NoBusCase {
    const char* name;
    bool asNobody;  // a user whose home cannot be written, where dbus-launch also waited 3 s
};

void PrintTo(const NoBusCase& c, std::ostream* out) { *out << c.name; }

class WithoutASessionBus : public HardeningGameTest, public ::testing::WithParamInterface<NoBusCase> {};

// libdbus, asked for a session bus where there is none, runs
// `dbus-launch --autolaunch`, whose daemon double-forks away from the game.
// As the subreaper this test adopts anything of the kind the game started.
TEST_P(WithoutASessionBus, NoDaemonOutlivesTheGame) {
    if (!std::filesystem::exists("/usr/bin/dbus-launch"))
        GTEST_SKIP() << "dbus-launch (dbus-x11) is not installed, so libdbus cannot autolaunch a bus here";
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");  // the game inherits the rest of this environment
    GameLaunch launch = LaunchSettings();
    if (GetParam().asNobody) {
        const auto nobody = NobodyUser();
        if (!nobody || ::geteuid() != 0) GTEST_SKIP() << "needs root and a user nobody";
        LetThrough(folder_.Root());
        GiveTo(folder_.Work(), *nobody);
        GiveTo(folder_.Runtime(), *nobody);
        LaunchAs(launch, *nobody, folder_.Root());
        launch.environment["HOME"] = "/nonexistent";
    }
    StartGame(launch);
    ASSERT_TRUE(WaitForGameWindow()) << "stderr:\n" << ReadText(StderrFile());
    game_->Kill();
    ASSERT_TRUE(game_->WaitForExit(LongWait).has_value());

    const std::vector<std::string> daemons{"dbus-launch", "dbus-daemon"};
    const auto left = AdoptedProcessesNamed(daemons);
    for (pid_t daemon : left) {
        ::kill(daemon, SIGKILL);  // so none outlives the test either
        ::waitpid(daemon, nullptr, 0);
    }
    EXPECT_TRUE(left.empty()) << left.size() << " D-Bus processes outlived the game";
}

INSTANTIATE_TEST_SUITE_P(Users, WithoutASessionBus,
                         ::testing::Values(NoBusCase{"AsThisUser", false}, NoBusCase{"AsNobodyWithNoHome", true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct NoDisplayCase {
    const char* name;
    const char* display;  // nullptr: not set at all
    const char* expectedMessage;
};

void PrintTo(const NoDisplayCase& c, std::ostream* out) { *out << c.name; }

class NoDisplay : public HardeningGameTest, public ::testing::WithParamInterface<NoDisplayCase> {};

// Before the fix SDL fell back to drawing into memory: the game ran unseen for
// ever, made its records and kept the lock from the next real start.
TEST_P(NoDisplay, SaysSoAndEndsBeforeTouchingRecordsOrTheLock) {
    const NoDisplayCase& c = GetParam();
    GameLaunch launch = LaunchSettings();
    launch.environment.erase("DISPLAY");
    if (c.display != nullptr) launch.environment["DISPLAY"] = c.display;
    StartGame(launch);

    const auto status = game_->WaitForExit(LongWait);
    ASSERT_TRUE(status.has_value()) << "the game still runs without a display";
    EXPECT_TRUE(status->exited && status->code == 1) << status->Describe();
    const std::string printed = ReadText(StderrFile());
    EXPECT_NE(printed.find(c.expectedMessage), std::string::npos) << printed;
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Work())) << "a record was made";
    EXPECT_FALSE(std::filesystem::exists(folder_.Runtime() / "Pellamo.lock")) << "the lock was taken";

    // The next start on a real display is not held up by anything it left.
    StartGame();
    EXPECT_TRUE(WaitForGameWindow()) << "stderr:\n" << ReadText(StderrFile());
}

INSTANTIATE_TEST_SUITE_P(Environments, NoDisplay,
                         ::testing::Values(NoDisplayCase{"Unset", nullptr,
                                                         "Pellamo: cannot open a display: neither DISPLAY nor "
                                                         "WAYLAND_DISPLAY is set"},
                                           // Far above the numbers the tests' own X servers take.
                                           NoDisplayCase{"NoServer", ":60999",
                                                         "Pellamo: cannot open a display: connecting to the X "
                                                         "server at DISPLAY=:60999 failed\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellamo::hardening
