// The game's own error box on an X server without core fonts: where it shows,
// what it shows, each way to close it, and that a quit request still ends the
// game while it is up. A folder named rec.bin makes the record impossible to
// read or create, with no need for root.
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "records/Records.h"
#include "tests/e2e/ErrorBox.h"
#include "tests/e2e/GameFixture.h"

namespace pellamo::e2e {

using namespace testsupport;
using namespace std::chrono_literals;
namespace {

namespace fs = std::filesystem;

// The search resumes one character after each match, so overlapping ones count too: "aa" is found
// twice in "aaa".
int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Shared steps for the box tests: block the record, start the game, then check the box and the
// window that follows it. StartWithBlockedRecord returns nothing on a timeout, so each test
// asserts on the box before using it.
class ErrorBoxTest : public GameTest {
protected:
    // The name must not be taken by a regular file; the test during play removes the record before
    // it calls this.
    void BlockRecord() { fs::create_directory(folder_.Work() / records::BestFileName); }
    std::string Errors() { return ReadText(folder_.File("stderr.txt")); }

    // The box as it shows at start-up, before the game window.
    std::optional<Window> StartWithBlockedRecord() {
        // Must come before StartGame, so that the game meets the folder when it reads the record
        // at start-up.
        BlockRecord();
        StartGame();
        return WaitForErrorBox(X(), LongWait);
    }

    // What every box must show, whatever it is over.
    void ExpectStopSignAndText(Window box, const std::string& message) {
        const Screenshot shot = X().Capture(box);
        EXPECT_GT(StopRedPixels(shot), 300) << "no red stop sign";
        EXPECT_TRUE(ShowsText(shot, message)) << "the box does not show exactly: " << message;
        EXPECT_TRUE(Within(X().OnScreen(box), X().ScreenArea())) << "the box is not wholly on screen";
        if (const char* folder = std::getenv("PELLAMO_E2E_SCREENSHOTS"))
            shot.WritePpm(fs::path(folder) / "error-box.ppm");
    }

    // After the box at start-up: the window as designed, without records.
    void ExpectDesignStateWindow() {
        // The pads are Missing in this state, so waiting for resting pads would time out. The wait
        // also sets up the window and watcher used below, which is why a failure leaves this
        // helper at once.
        ASSERT_TRUE(WaitForGameWindow(TitlePads::NotRequired));
        EXPECT_EQ(Title(), GameTitle);
        const Screenshot screen = X().Capture(GameWindow());
        EXPECT_EQ(screen.Count(BestLevelLabel, IsPurplish), 0) << "the best-level label is not blank";
        EXPECT_EQ(screen.Count(SpeedNumberLabel, IsPurplish), 0) << "the speed label is not blank";
        for (Direction d : AllDirections)
            EXPECT_EQ(Watcher().Sample().pads[static_cast<std::size_t>(Index(d))], PadLook::Missing)
                << Name(d) << " pad is drawn; it stays empty until a note lights it";
    }
};

TEST_F(ErrorBoxTest, AtStartUpItShowsInTheMiddleOfTheScreenBeforeTheWindow) {
    const auto box = StartWithBlockedRecord();
    ASSERT_TRUE(box) << "no error box; stderr: " << Errors();
    // The box carries the game's title too, so a count of one means the box alone.
    EXPECT_EQ(X().WindowsTitled(GameTitle).size(), 1u) << "the game window showed before the box was closed";
    const Rect place = X().OnScreen(*box);
    const Rect screen = X().ScreenArea();
    // One pixel of slack covers the halves rounding down: a box 301 wide at x 361 on a screen 1024
    // wide has its middle at 511, not 512.
    EXPECT_LE(std::abs(place.x + place.width / 2 - screen.width / 2), 1) << place.x << " wide " << place.width;
    EXPECT_LE(std::abs(place.y + place.height / 2 - screen.height / 2), 1) << place.y << " high " << place.height;
    ExpectStopSignAndText(*box, CannotCreate(records::BestFileName));
    ASSERT_TRUE(CloseWithReturn(X(), *box));
    ExpectDesignStateWindow();
    // Counted once the window is up, so a second report during start-up would show. The newline
    // keeps a longer message from matching.
    EXPECT_EQ(Occurrences(Errors(), "Pellamo: " + CannotCreate(records::BestFileName) + "\n"), 1) << Errors();
}

// One way to close the box. The name becomes the test's suffix, and close only sends the input;
// the test does the waiting.
struct CloseCase {
    const char* name;
    std::function<void(XDriver&, Window box)> close;
};
// GoogleTest finds this by argument lookup and prints the name instead of the struct's raw bytes.
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class ErrorBoxCloses : public ErrorBoxTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ErrorBoxCloses, AndTheWindowOpensAsDesigned) {
    const auto box = StartWithBlockedRecord();
    ASSERT_TRUE(box) << "no error box; stderr: " << Errors();
    GetParam().close(X(), *box);
    // The input takes effect in another process, so the box is polled until it is gone.
    EXPECT_TRUE(PollUntil([&] { return !X().IsViewableNow(*box); }, LongWait)) << "the box is still up";
    ExpectDesignStateWindow();
}

INSTANTIATE_TEST_SUITE_P(EachWay, ErrorBoxCloses,
                         ::testing::Values(CloseCase{"Return", [](XDriver& x, Window) { x.PressKey(XK_Return); }},
                                           CloseCase{"Space", [](XDriver& x, Window) { x.PressKey(XK_space); }},
                                           CloseCase{"Escape", [](XDriver& x, Window) { x.PressKey(XK_Escape); }},
                                           CloseCase{"ClickOnOk",
                                                     [](XDriver& x, Window box) {
                                                         // Worked out from the box's measured size, so the
                                                         // click needs no fixed coordinates.
                                                         const Point ok = OkButtonMiddle(x.Geometry(box));
                                                         x.Click(box, ok.x, ok.y, Button1);
                                                     }},
                                           CloseCase{"CloseBox", [](XDriver& x, Window box) { x.RequestClose(box); }}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

class SignalWhileTheBoxIsUp : public ErrorBoxTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalWhileTheBoxIsUp, EndsTheGameWithinASecond) {
    const auto box = StartWithBlockedRecord();
    ASSERT_TRUE(box) << "no error box; stderr: " << Errors();
    game_->Signal(GetParam());
    // Nothing closes the box here, so a game that handled the signal only after the box was
    // answered would run out this second.
    const auto status = game_->WaitForExit(1s);
    ASSERT_TRUE(status) << "the game still runs a second after signal " << GetParam();
    // Only exited is checked; the exit code is left open.
    EXPECT_TRUE(status->exited) << status->Describe();
    EXPECT_EQ(X().WindowsTitled(GameTitle).size(), 0u) << "a window showed on the way out";
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalWhileTheBoxIsUp, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

// A best level that cannot be saved during play: the box shows over the game
// window, which takes no input meanwhile, and closing the game window still
// ends the game.
TEST_F(ErrorBoxTest, DuringPlayItShowsOverTheGameWindowWhichTakesNoInput) {
    // A best below level 0 makes finishing Lv.0 a new best, which the game then has to save.
    const std::vector<std::uint8_t> bestMinusOne{0xFF, 0xFF, 0x00};
    {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the game starts.
        std::ofstream(folder_.Work() / records::BestFileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bestMinusOne.data()), 3);
    }
    StartGame();
    ASSERT_TRUE(WaitForGameWindow());
    // Swapped only once the window is up: the start-up read finds a good file and shows no box,
    // and the later save meets the folder.
    fs::remove(folder_.Work() / records::BestFileName);
    BlockRecord();

    Watcher().TakeNotes();
    ThePlayer().StartWithKey(XK_Return);
    const Playback playback = Watcher().ReadPlayback(LongWait);
    ASSERT_TRUE(playback.finished) << Describe(playback.notes);
    // The last note is held back because its key finishes the level and sets off the failing save.
    // With a single note, the list passed here is empty.
    ASSERT_TRUE(
        ThePlayer().AnswerAll(std::vector<Direction>(playback.notes.begin(), playback.notes.end() - 1), Hand::Keys));
    X().PressKey(Pad(playback.notes.back()).keysym);
    const auto box = WaitForErrorBox(X(), LongWait);
    ASSERT_TRUE(box) << "no error box for the failed save; stderr: " << Errors();
    // The level still counts as passed although its record could not be saved.
    EXPECT_TRUE(WaitForTitle("Lv.0 成功")) << Title();

    // During play the box is centred on the game window, where the box at start-up is centred on
    // the screen.
    const Rect boxPlace = X().OnScreen(*box), gamePlace = X().OnScreen(GameWindow());
    EXPECT_LE(std::abs((boxPlace.x + boxPlace.width / 2) - (gamePlace.x + gamePlace.width / 2)), 1);
    EXPECT_LE(std::abs((boxPlace.y + boxPlace.height / 2) - (gamePlace.y + gamePlace.height / 2)), 1);
    ExpectStopSignAndText(*box, CannotCreate(records::BestFileName));

    // Return on the game window would start a round; while the box is up it
    // does nothing, and the box stays.
    X().Focus(GameWindow(), 2, 2);
    X().PressKey(XK_Return);
    // That nothing happens cannot be polled for, so a wrongly accepted Return gets 300 ms to
    // change the title before the checks.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(X().IsViewableNow(*box));
    EXPECT_EQ(Title(), "Lv.0 成功") << "a round started behind the box";

    // The box is still open, so this close must get through although the window takes no other
    // input.
    X().RequestClose(GameWindow());
    const auto status = game_->WaitForExit(1s);
    ASSERT_TRUE(status) << "closing the game window did not end the game";
    EXPECT_TRUE(status->exited) << status->Describe();
}

}  // namespace
}  // namespace pellamo::e2e
