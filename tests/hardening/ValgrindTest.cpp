// The real game under valgrind's memcheck: one round won, then closed as a
// window manager would. Any memory error, or a block the game's own code
// loses, turns the exit status into 99.
#include <fstream>

#include <gtest/gtest.h>

#include "tests/hardening/HardeningFixture.h"

namespace pellamo::hardening {

using namespace testsupport;
using namespace std::chrono_literals;
namespace {

using namespace e2e;

// Memcheck runs the game many times slower; these only bound the waits.
constexpr auto StartUnderValgrind = 120s;
constexpr auto ExitUnderValgrind = 120s;

class ValgrindGame : public HardeningGameTest {
protected:
    // GameProcess runs a program without arguments, so a small script hands
    // valgrind its options and the game. The helper D-Bus forks and execs
    // only inherits the game's memory, so its copy is left unchecked.
    std::filesystem::path WriteLauncher() const {
        const std::filesystem::path script = folder_.File("valgrind-game.sh");
        std::ofstream out(script);
        out << "#!/bin/sh\n"
            << "exec " << PELLAMO_VALGRIND << " --error-exitcode=99 --leak-check=full"
            << " --errors-for-leak-kinds=definite --num-callers=30 --child-silent-after-fork=yes"
            << " --suppressions=" << PELLAMO_VALGRIND_SUPPRESSIONS << " --log-file=" << folder_.Root().string()
            << "/valgrind-%p.log " << PELLAMO_BINARY << '\n';
        out.close();
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        return script;
    }

    std::string ValgrindLogs() const {
        std::string logs;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.Root())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("valgrind-", 0) == 0 && entry.path().extension() == ".log")
                logs += "--- " + name + "\n" + ReadText(entry.path());
        }
        return logs;
    }
};

TEST_F(ValgrindGame, OneWonRoundThenACloseRequestEndsCleanly) {
#if PELLAMO_GAME_SANITIZED
    GTEST_SKIP() << "the game is built with AddressSanitizer, which cannot run under valgrind";
#endif
    if (std::string(PELLAMO_VALGRIND).empty()) GTEST_SKIP() << "valgrind is not installed";
    GameLaunch launch = LaunchSettings();
    launch.binary = WriteLauncher();
    StartGame(launch);
    ASSERT_TRUE(X().WaitForWindow(GameTitle, StartUnderValgrind)) << ValgrindLogs();
    ASSERT_TRUE(WaitForGameWindow()) << ValgrindLogs();

    ASSERT_EQ(ThePlayer().WinRound(Hand::Keys).size(), 2u);
    ASSERT_TRUE(WaitForTitle("Lv.0 成功")) << "title: " << Title();
    X().RequestClose(GameWindow());
    const auto status = game_->WaitForExit(ExitUnderValgrind);
    ASSERT_TRUE(status) << "the game did not end after the close request";
    EXPECT_TRUE(status->exited && status->code == 0) << status->Describe() << "\n" << ValgrindLogs();
}

}  // namespace
}  // namespace pellamo::hardening
