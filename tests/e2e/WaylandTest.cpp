// The game on a Wayland desktop through SDL's Wayland driver: the window must
// appear and the error box must show and take keys there as under X11. weston
// draws its output into a window of the test's Xvfb, so what a Wayland player
// would see is read from the X screen.
#include <gtest/gtest.h>

// After gtest, whose names Xlib's macros would clash with.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "tests/e2e/WestonSession.h"
#include "tests/support/Colour.h"
#include "tests/support/GameFolder.h"
#include "tests/support/GameLayout.h"
#include "tests/support/GameProcess.h"
#include "tests/support/Polling.h"
#include "tests/support/XDriver.h"
#include "tests/support/XvfbSession.h"

namespace pellamo::e2e {
namespace {

using namespace testsupport;

// The stop sign's disc; nothing else on weston's finished desktop is this red.
bool IsStopRed(Rgb c) { return c.r > 180 && c.g < 80 && c.b < 80; }

bool IsDesktopGrey(Rgb c) { return c.r > 60 && c.r < 220 && std::abs(c.r - c.g) < 24 && std::abs(c.g - c.b) < 24; }

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class WaylandTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder_.Work());
        std::filesystem::create_directories(folder_.Runtime());
        std::filesystem::permissions(folder_.Runtime(), std::filesystem::perms::owner_all);
        try {
            weston_ =
                std::make_unique<WestonSession>(xvfb_.DisplayName(), folder_.Runtime(), folder_.File("weston.log"));
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
        // weston shows black, then red, until its shell has drawn the grey
        // background over most of its 480 x 360 output.
        ASSERT_TRUE(PollUntil([&] { return CountOnScreen(IsDesktopGrey) > 480 * 360 / 2; }, LongWait))
            << "weston's desktop never came up";
    }
    void TearDown() override {
        if (HasFailure()) {
            folder_.Keep();
            x_.Capture(Root()).WritePpm(folder_.File("screen.ppm"));
            std::cerr << "kept for a look: " << folder_.Root() << '\n';
        }
        game_.reset();
        weston_.reset();
    }

    Window Root() const { return DefaultRootWindow(x_.Connection()); }
    int CountOnScreen(bool (*test)(Rgb)) {
        const Screenshot screen = x_.Capture(Root());
        return screen.Count(screen.Area(), test);
    }

    void StartGame() {
        GameLaunch launch;
        launch.binary = PELLAMO_BINARY;
        launch.workingDirectory = folder_.Work();
        launch.stderrFile = folder_.File("stderr.txt");
        // No DISPLAY: SDL has only the Wayland socket to go to.
        launch.environment = {{"WAYLAND_DISPLAY", WestonSession::SocketName},
                              {"XDG_RUNTIME_DIR", folder_.Runtime().string()},
                              {"SDL_AUDIODRIVER", "dummy"},
                              {"LSAN_OPTIONS", "suppressions=" PELLAMO_E2E_LSAN_SUPPRESSIONS}};
        game_ = std::make_unique<GameProcess>(launch);
    }

    // The title screen is up once the START picture's purple shows.
    bool WaitForTitleScreen() {
        return PollUntil([&] { return CountOnScreen(IsPurplish) >= DrawnStartPixels; }, LongWait);
    }

    XvfbSession xvfb_{640, 480};
    XDriver x_{xvfb_.DisplayName()};
    GameFolder folder_{"pellamo-wayland"};
    std::unique_ptr<WestonSession> weston_;
    std::unique_ptr<GameProcess> game_;
};

TEST_F(WaylandTest, TheWindowShowsAndTheRecordsAreMade) {
    StartGame();
    ASSERT_TRUE(WaitForTitleScreen()) << ReadText(folder_.File("stderr.txt"));
    EXPECT_TRUE(PollUntil([&] { return std::filesystem::exists(folder_.Work() / "rec.bin"); }, ShortWait));
    EXPECT_TRUE(std::filesystem::exists(folder_.Work() / "speed.bin"));
    EXPECT_FALSE(game_->HasExited());
}

// A speed record that cannot be made is reported at start, before the game
// window shows; Return closes the box and the game goes on.
TEST_F(WaylandTest, TheErrorBoxShowsAndReturnClosesIt) {
    std::filesystem::create_directory(folder_.Work() / "speed.bin");
    StartGame();
    ASSERT_TRUE(PollUntil([&] { return CountOnScreen(IsStopRed) > 200; }, LongWait))
        << ReadText(folder_.File("stderr.txt"));
    EXPECT_NE(ReadText(folder_.File("stderr.txt")).find("ファイル speed.bin を作成できません."), std::string::npos);

    // Xvfb gives the keyboard to the window under the pointer, and weston
    // takes it only then: the pointer goes to a corner of its output, away
    // from wherever weston put the box, which holds weston's keyboard focus.
    XTestFakeMotionEvent(x_.Connection(), -1, 470, 350, CurrentTime);
    XSync(x_.Connection(), False);
    x_.PressKey(XK_Return);
    EXPECT_TRUE(PollUntil([&] { return CountOnScreen(IsStopRed) == 0; }, LongWait));
    EXPECT_TRUE(WaitForTitleScreen());
    const auto ended = game_->WaitForExit(std::chrono::milliseconds(0));
    EXPECT_FALSE(ended) << "the game ended: " << ended->Describe() << "\n" << ReadText(folder_.File("stderr.txt"));
}

}  // namespace
}  // namespace pellamo::e2e
