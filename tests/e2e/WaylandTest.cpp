// The game on a Wayland desktop through SDL's Wayland driver: the window must
// appear and the error box must show and take keys there as under X11. weston
// draws its output into a window of the test's Xvfb, so what a Wayland player
// would see is read from the X screen.
#include <gtest/gtest.h>

// After gtest, whose names Xlib's macros would clash with.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "records/Records.h"
#include "tests/e2e/DesktopEntry.h"
#include "tests/e2e/WestonSession.h"
#include "tests/support/Colour.h"
#include "tests/support/GameFolder.h"
#include "tests/support/GameLayout.h"
#include "tests/support/GameProcess.h"
#include "tests/support/Polling.h"
#include "tests/support/XDriver.h"
#include "tests/support/XvfbSession.h"
#include "toolkit/access/SessionBusAddress.h"

namespace pellamo::e2e {
namespace {

using namespace testsupport;
using namespace std::chrono_literals;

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
    }

    void StartWeston(int scale = 1, int idleSeconds = 0) {
        try {
            weston_ = std::make_unique<WestonSession>(xvfb_.DisplayName(), folder_.Runtime(),
                                                      folder_.File("weston.log"), scale, idleSeconds);
        } catch (const std::exception& error) {
            FAIL() << error.what();
        }
        // weston shows black, then red, until its shell has drawn the grey
        // background over most of its 480 x 360 output.
        ASSERT_TRUE(PollUntil([&] { return CountOnScreen(IsDesktopGrey) > 480 * 360 / 2; }, LongWait))
            << "weston's desktop never came up";
    }

    // The purple of the whole title screen, once two looks agree.
    int SettledPurple() {
        int last = -1;
        PollUntil(
            [&] {
                const int now = CountOnScreen(IsPurplish);
                const bool settled = now == last && now >= DrawnStartPixels;
                last = now;
                return settled;
            },
            LongWait, std::chrono::milliseconds(200));
        return last;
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

    void StartGame(const std::map<std::string, std::string>& extraEnvironment = {}) {
        GameLaunch launch;
        launch.binary = PELLAMO_BINARY;
        launch.workingDirectory = folder_.Work();
        launch.stderrFile = folder_.File("stderr.txt");
        // No DISPLAY: SDL has only the Wayland socket to go to.
        launch.environment = {{"WAYLAND_DISPLAY", WestonSession::SocketName},
                              {"XDG_RUNTIME_DIR", folder_.Runtime().string()},
                              {"SDL_AUDIODRIVER", "dummy"},
                              {"LSAN_OPTIONS", "suppressions=" PELLAMO_E2E_LSAN_SUPPRESSIONS}};
        launch.environment.insert(extraEnvironment.begin(), extraEnvironment.end());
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
    ASSERT_NO_FATAL_FAILURE(StartWeston());
    StartGame();
    ASSERT_TRUE(WaitForTitleScreen()) << ReadText(folder_.File("stderr.txt"));
    EXPECT_TRUE(PollUntil([&] { return std::filesystem::exists(folder_.Work() / records::BestFileName); }, ShortWait));
    EXPECT_TRUE(std::filesystem::exists(folder_.Work() / records::SpeedFileName));
    EXPECT_FALSE(game_->HasExited());
}

// A speed record that cannot be made is reported at start, before the game
// window shows; Return closes the box and the game goes on.
TEST_F(WaylandTest, TheErrorBoxShowsAndReturnClosesIt) {
    ASSERT_NO_FATAL_FAILURE(StartWeston());
    std::filesystem::create_directory(folder_.Work() / records::SpeedFileName);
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

// The compositor's scale decides the size: at 2 every picture has four times
// the pixels, the text is drawn by the font at twice the size.
TEST_F(WaylandTest, AtTheOutputsScaleTheGameDrawsItselfLargerAndSharp) {
    ASSERT_NO_FATAL_FAILURE(StartWeston(1));
    StartGame();
    ASSERT_TRUE(WaitForTitleScreen()) << ReadText(folder_.File("stderr.txt"));
    const int atOne = SettledPurple();
    game_.reset();
    weston_.reset();

    ASSERT_NO_FATAL_FAILURE(StartWeston(2));
    StartGame();
    ASSERT_TRUE(WaitForTitleScreen()) << ReadText(folder_.File("stderr.txt"));
    const int atTwo = SettledPurple();
    EXPECT_NEAR(static_cast<double>(atTwo) / atOne, 4.0, 0.4) << atOne << " purple pixels at 1, " << atTwo << " at 2";

    // Drawn by the game at 2, not enlarged by the compositor: the word
    // "Best:" has only the text's two colours (no blur), and its strokes are
    // not all 2 x 2 blocks (not a doubled bitmap).
    const Screenshot screen = x_.Capture(Root());
    int left = screen.Area().width, top = screen.Area().height;
    for (int y = 0; y < screen.Area().height; ++y)
        for (int x = 0; x < screen.Area().width; ++x)
            if (IsPurplish(screen.At(x, y))) left = std::min(left, x), top = std::min(top, y);
    // The left pad's frame is the leftmost purple, the up pad's the topmost.
    const int originX = left - 2 * layout::Image5.Left, originY = top - 2 * layout::Image2.Top;
    const Rect word{originX + 2 * BestWordLabel.x, originY + 2 * BestWordLabel.y, 2 * BestWordLabel.width,
                    2 * BestWordLabel.height};
    EXPECT_LE(screen.DistinctColours(word), 2);
    bool finerThanDoubled = false;
    for (int y = word.y; y + 1 < word.y + word.height; y += 2)
        for (int x = word.x; x + 1 < word.x + word.width; x += 2) {
            const Rgb corner = screen.At(x, y);
            if (!(screen.At(x + 1, y) == corner && screen.At(x, y + 1) == corner && screen.At(x + 1, y + 1) == corner))
                finerThanDoubled = true;
        }
    EXPECT_TRUE(finerThanDoubled);
}

// The window carries the menu entry's id as its app id, by which compositors
// find the entry's name and icon. weston, told to go idle after 2 s, covers
// its desktop with its idle shell as it would without the game: the title
// screen holds nothing off. (Debian 12's weston offers no idle inhibitor, so
// the hold a round takes elsewhere cannot be seen here; see the README.)
TEST_F(WaylandTest, TheWindowCarriesTheMenuEntrysIdAndLetsWestonGoIdle) {
    constexpr int IdleSeconds = 2;
    ASSERT_NO_FATAL_FAILURE(StartWeston(1, IdleSeconds));
    // libwayland prints every request the game sends weston.
    StartGame({{"WAYLAND_DEBUG", "client"}, {"DBUS_SESSION_BUS_ADDRESS", toolkit::access::NoSessionBusAddress}});
    ASSERT_TRUE(WaitForTitleScreen()) << ReadText(folder_.File("stderr.txt"));
    const auto desktopShows = [&] { return CountOnScreen(IsDesktopGrey) > 480 * 360 / 4; };
    EXPECT_TRUE(PollUntil([&] { return !desktopShows(); }, 4 * IdleSeconds * 1s, 100ms))
        << "the game held weston awake on its idle title screen";

    const std::string requests = ReadText(folder_.File("stderr.txt"));
    EXPECT_NE(requests.find(".set_app_id(\"" + DesktopEntryId() + "\")"), std::string::npos)
        << "the window's app id is not the menu entry's id " << DesktopEntryId();
    EXPECT_EQ(requests.find(".create_inhibitor("), std::string::npos) << "the title screen asked to hold idle off";
}

}  // namespace
}  // namespace pellamo::e2e
