// The game as a blind player meets it: through the desktop's accessibility
// bus (AT-SPI), started as a session starts it (a private session bus, the
// bus launcher and the registry), read and played by a pyatspi client, the
// library Orca reads programs with. With no screen reader in use the game
// stays off that bus; once one is, the game's window, its controls and every
// change of the round are there, and a whole round is won through the
// controls' actions alone.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "records/Records.h"
#include "tests/e2e/ScreenReaderFixture.h"
#include "tests/support/FileBytes.h"

namespace pellamo::e2e {
namespace {

using namespace testsupport;
using namespace std::chrono_literals;

// Nothing of the game reaches the accessibility bus while no screen reader
// is in use, and it comes as soon as one is, without a restart.
TEST_F(ScreenReaderTest, TheGameJoinsTheAccessibilityBusOnlyOnceAScreenReaderIsInUse) {
    StartWithAccessibility(false);
    ASSERT_TRUE(WaitForGameWindow());
    std::this_thread::sleep_for(1s);
    const auto peers = bus_->AccessibilityBusPeers();
    EXPECT_EQ(std::count(peers.begin(), peers.end(), game_->Pid()), 0) << "the game is on the accessibility bus";
    EXPECT_FALSE(Has(Apps(), "Pellamo"));

    bus_->SetEnabled(true);
    EXPECT_TRUE(GameListed()) << "the game did not come when a screen reader was switched on";
}

// The window, named by its caption and described by the best level and the
// speed; START, the four pads and the speed buttons, each with its click.
TEST_F(ScreenReaderTest, EveryControlHasAPlayersNameAndAClick) {
    StartWithAccessibility(true);
    ASSERT_TRUE(WaitForGameWindow());
    ASSERT_TRUE(GameListed());
    const std::vector<std::string> tree = Tree();
    const auto node = [&](const std::string& start) {
        return std::any_of(tree.begin(), tree.end(),
                           [&](const std::string& line) { return line.rfind(start, 0) == 0; });
    };
    EXPECT_TRUE(node("1|frame|Pellamo|")) << Joined(tree);
    for (const char* button : {"START", "Up", "Right", "Down", "Left", "Slower", "Faster"})
        EXPECT_TRUE(node(std::string("2|push button|") + button + "|")) << button << Joined(tree);
    for (const std::string& line : tree)
        if (line.rfind("2|push button|", 0) == 0) {
            EXPECT_EQ(line.substr(line.rfind('|') + 1), "click") << line;
        }
    EXPECT_TRUE(node("2|label|Best:|")) << Joined(tree);
}

// A round won and a round lost through the controls' actions alone, with
// every phase heard as the window's name changes: the level, the player's
// turn once answers are taken, then the result; the caption's own text,
// which a speech synthesizer cannot read, is never the name.
TEST_F(ScreenReaderTest, RoundsArePlayedThroughActionsAloneAndEachPhaseIsHeard) {
    StartWithAccessibility(true);
    ASSERT_TRUE(WaitForGameWindow());
    ASSERT_TRUE(GameListed());
    ASSERT_NO_FATAL_FAILURE(Listen());

    ASSERT_TRUE(Click("START"));
    const Playback tune = Watcher().ReadPlayback(LongWait);
    ASSERT_TRUE(tune.finished) << Describe(tune.notes);
    EXPECT_TRUE(Hears("Level 0")) << Joined(Heard());
    EXPECT_TRUE(Hears("Your turn")) << Joined(Heard());
    for (Direction note : tune.notes) ASSERT_TRUE(Answer(note)) << Name(note);
    EXPECT_TRUE(WaitForTitle("Lv.0 成功")) << "title: " << Title();
    EXPECT_TRUE(Hears("Level 0, won")) << Joined(Heard());

    ASSERT_TRUE(Click("START"));
    const Playback next = Watcher().ReadPlayback(LongWait);
    // A round that never started (the first never ended) plays no notes.
    ASSERT_TRUE(next.finished && !next.notes.empty()) << Describe(next.notes);
    EXPECT_TRUE(Hears("Level 1")) << Joined(Heard());
    ASSERT_TRUE(Answer(next.notes[0] == Direction::Up ? Direction::Down : Direction::Up));
    EXPECT_TRUE(WaitForTitle("Lv.1 失敗")) << "title: " << Title();
    EXPECT_TRUE(Hears("Level 1, lost")) << Joined(Heard());
    for (const std::string& name : Heard()) EXPECT_EQ(name.find("Lv."), std::string::npos) << name;
}

// The speed buttons work through their clicks, and each click is heard with
// the new speed.
TEST_F(ScreenReaderTest, TheSpeedChangesThroughItsButtons) {
    StartWithAccessibility(true);
    ASSERT_TRUE(WaitForGameWindow());
    ASSERT_TRUE(GameListed());
    ASSERT_NO_FATAL_FAILURE(Listen());
    const std::string before = ReadText(folder_.Work() / records::SpeedFileName);
    ASSERT_TRUE(Click("Slower"));
    EXPECT_TRUE(PollUntil([&] { return ReadText(folder_.Work() / records::SpeedFileName) != before; }, LongWait))
        << "the speed record did not change";
    EXPECT_TRUE(Hears("Speed 4, slower")) << Joined(Heard());
    ASSERT_TRUE(Click("Faster"));
    EXPECT_TRUE(Hears("Speed 3, faster")) << Joined(Heard());
}

// The error box is an alert with its message and its OK button, and OK's
// click closes it.
TEST_F(ScreenReaderTest, TheErrorBoxIsReadAndClosedThroughItsButton) {
    std::filesystem::create_directories(folder_.Work() / records::SpeedFileName);
    StartWithAccessibility(true);
    ASSERT_TRUE(GameListed());
    std::vector<std::string> tree;
    ASSERT_TRUE(PollUntil([&] { return HasNode(tree = Tree(), "1|alert|Pellamo|"); }, LongWait, 200ms)) << Joined(tree);
    // In words a speech synthesizer reads, with the file's name.
    EXPECT_TRUE(HasNode(tree, "2|label|Cannot create the file speed.bin.|")) << Joined(tree);
    EXPECT_TRUE(HasNode(tree, "2|push button|OK|")) << Joined(tree);

    ASSERT_TRUE(Click("OK"));
    // After a box at start-up the window opens as designed, its pads empty.
    EXPECT_TRUE(WaitForGameWindow(TitlePads::NotRequired)) << "the box did not close";
    EXPECT_TRUE(PollUntil([&] { return !HasNode(tree = Tree(), "1|alert|"); }, LongWait, 200ms)) << Joined(tree);
}

// A stalled accessibility bus holds nothing: the close box still ends the
// game within a second.
TEST_F(ScreenReaderTest, AStalledAccessibilityBusNeverHoldsTheGame) {
    StartWithAccessibility(true);
    ASSERT_TRUE(WaitForGameWindow());
    ASSERT_TRUE(GameListed());
    bus_->FreezeAccessibilityBus(true);
    ThePlayer().StartWithKey(XK_Return);
    const Playback tune = Watcher().ReadPlayback(LongWait);
    EXPECT_TRUE(tune.finished) << "the round stalled with the bus: " << Describe(tune.notes);
    X().RequestClose(GameWindow());
    const auto status = game_->WaitForExit(1s);
    bus_->FreezeAccessibilityBus(false);
    ASSERT_TRUE(status) << "the game still runs a second after the close box";
    EXPECT_TRUE(status->exited && status->code == 0) << status->Describe();
}

}  // namespace
}  // namespace pellamo::e2e
