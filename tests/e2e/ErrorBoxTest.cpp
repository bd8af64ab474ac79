// The game's own error box on an X server without core fonts: where it shows,
// what it shows, each way to close it, and that a quit request still ends the
// game while it is up. A folder named rec.bin makes the record impossible to
// read or create, with no need for root.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "ErrorBox.h"
#include "GameFixture.h"

namespace pellamo::e2e {
namespace {

namespace fs = std::filesystem;

int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class ErrorBoxTest : public GameTest {
protected:
    void blockRecord() { fs::create_directory(folder_.Work() / "rec.bin"); }
    std::string errors() { return ReadText(folder_.File("stderr.txt")); }

    // The box as it shows at start-up, before the game window.
    std::optional<Window> startWithBlockedRecord() {
        blockRecord();
        startGame();
        return waitForErrorBox(x(), LongWait);
    }

    // What every box must show, whatever it is over.
    void expectStopSignAndText(Window box, const std::string& message) {
        const Screenshot shot = x().Capture(box);
        EXPECT_GT(stopRedPixels(shot), 300) << "no red stop sign";
        EXPECT_TRUE(showsText(shot, message)) << "the box does not show exactly: " << message;
        EXPECT_TRUE(within(x().OnScreen(box), x().ScreenArea())) << "the box is not wholly on screen";
        if (const char* folder = std::getenv("PELLAMO_E2E_SCREENSHOTS")) shot.WritePpm(fs::path(folder) / "error-box.ppm");
    }

    // After the box at start-up: the window as designed, without records.
    void expectDesignStateWindow() {
        ASSERT_TRUE(waitForGameWindow(TitlePads::NotRequired));
        EXPECT_EQ(title(), GameTitle);
        const Screenshot screen = x().Capture(window());
        EXPECT_EQ(screen.Count(BestLevelLabel, IsPurplish), 0) << "the best-level label is not blank";
        EXPECT_EQ(screen.Count(SpeedNumberLabel, IsPurplish), 0) << "the speed label is not blank";
        for (Direction d : AllDirections)
            EXPECT_EQ(watcher().sample().pads[static_cast<std::size_t>(Index(d))], PadLook::Missing)
                << Name(d) << " pad is drawn; it stays empty until a note lights it";
    }
};

TEST_F(ErrorBoxTest, AtStartUpItShowsInTheMiddleOfTheScreenBeforeTheWindow) {
    const auto box = startWithBlockedRecord();
    ASSERT_TRUE(box) << "no error box; stderr: " << errors();
    EXPECT_EQ(x().WindowsTitled(GameTitle).size(), 1u) << "the game window showed before the box was closed";
    const Rect place = x().OnScreen(*box);
    const Rect screen = x().ScreenArea();
    EXPECT_LE(std::abs(place.x + place.width / 2 - screen.width / 2), 1) << place.x << " wide " << place.width;
    EXPECT_LE(std::abs(place.y + place.height / 2 - screen.height / 2), 1) << place.y << " high " << place.height;
    expectStopSignAndText(*box, cannotCreate("rec.bin"));
    ASSERT_TRUE(closeWithReturn(x(), *box));
    expectDesignStateWindow();
    EXPECT_EQ(occurrences(errors(), "Pellamo: " + cannotCreate("rec.bin") + "\n"), 1) << errors();
}

struct CloseCase {
    const char* name;
    std::function<void(XDriver&, Window box)> close;
};
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class ErrorBoxCloses : public ErrorBoxTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ErrorBoxCloses, AndTheWindowOpensAsDesigned) {
    const auto box = startWithBlockedRecord();
    ASSERT_TRUE(box) << "no error box; stderr: " << errors();
    GetParam().close(x(), *box);
    EXPECT_TRUE(PollUntil([&] { return !x().IsViewableNow(*box); }, LongWait)) << "the box is still up";
    expectDesignStateWindow();
}

INSTANTIATE_TEST_SUITE_P(
    EachWay, ErrorBoxCloses,
    ::testing::Values(CloseCase{"Return", [](XDriver& x, Window) { x.PressKey(XK_Return); }},
                      CloseCase{"Space", [](XDriver& x, Window) { x.PressKey(XK_space); }},
                      CloseCase{"Escape", [](XDriver& x, Window) { x.PressKey(XK_Escape); }},
                      CloseCase{"ClickOnOk",
                                [](XDriver& x, Window box) {
                                    const Point ok = okButtonMiddle(x.Geometry(box));
                                    x.Click(box, ok.x, ok.y, Button1);
                                }},
                      CloseCase{"CloseBox", [](XDriver& x, Window box) { x.RequestClose(box); }}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

class SignalWhileTheBoxIsUp : public ErrorBoxTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalWhileTheBoxIsUp, EndsTheGameWithinASecond) {
    const auto box = startWithBlockedRecord();
    ASSERT_TRUE(box) << "no error box; stderr: " << errors();
    game_->Signal(GetParam());
    const auto status = game_->WaitForExit(1s);
    ASSERT_TRUE(status) << "the game still runs a second after signal " << GetParam();
    EXPECT_TRUE(status->exited) << status->Describe();
    EXPECT_EQ(x().WindowsTitled(GameTitle).size(), 0u) << "a window showed on the way out";
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalWhileTheBoxIsUp, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT");
                         });

// A best level that cannot be saved during play: the box shows over the game
// window, which takes no input meanwhile, and closing the game window still
// ends the game.
TEST_F(ErrorBoxTest, DuringPlayItShowsOverTheGameWindowWhichTakesNoInput) {
    const std::vector<std::uint8_t> bestMinusOne{0xFF, 0xFF, 0x00};
    {
        std::ofstream(folder_.Work() / "rec.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(bestMinusOne.data()), 3);
    }
    startGame();
    ASSERT_TRUE(waitForGameWindow());
    fs::remove(folder_.Work() / "rec.bin");
    blockRecord();

    watcher().takeNotes();
    player().startWithKey(XK_Return);
    const Playback playback = watcher().readPlayback(LongWait);
    ASSERT_TRUE(playback.finished) << Describe(playback.notes);
    ASSERT_TRUE(player().answerAll(std::vector<Direction>(playback.notes.begin(), playback.notes.end() - 1), Hand::Keys));
    x().PressKey(Pad(playback.notes.back()).keysym);
    const auto box = waitForErrorBox(x(), LongWait);
    ASSERT_TRUE(box) << "no error box for the failed save; stderr: " << errors();
    EXPECT_TRUE(WaitForTitle("Lv.0 成功")) << title();

    const Rect boxPlace = x().OnScreen(*box), gamePlace = x().OnScreen(window());
    EXPECT_LE(std::abs((boxPlace.x + boxPlace.width / 2) - (gamePlace.x + gamePlace.width / 2)), 1);
    EXPECT_LE(std::abs((boxPlace.y + boxPlace.height / 2) - (gamePlace.y + gamePlace.height / 2)), 1);
    expectStopSignAndText(*box, cannotCreate("rec.bin"));

    // Return on the game window would start a round; while the box is up it
    // does nothing, and the box stays.
    x().Focus(window(), 2, 2);
    x().PressKey(XK_Return);
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(x().IsViewableNow(*box));
    EXPECT_EQ(title(), "Lv.0 成功") << "a round started behind the box";

    x().RequestClose(window());
    const auto status = game_->WaitForExit(1s);
    ASSERT_TRUE(status) << "closing the game window did not end the game";
    EXPECT_TRUE(status->exited) << status->Describe();
}

}  // namespace
}  // namespace pellamo::e2e
