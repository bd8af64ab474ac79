// The game as a blind player meets it: through the desktop's accessibility
// bus (AT-SPI), started as a session starts it (a private session bus, the
// bus launcher and the registry), read and played by a pyatspi client, the
// library Orca reads programs with. With no screen reader in use the game
// stays off that bus; once one is, the game's window, its controls and every
// change of the round are there, and a whole round is won through the
// controls' actions alone.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "records/Records.h"
#include "tests/e2e/GameFixture.h"
#include "tests/support/AccessibilityBus.h"
#include "tests/support/FileBytes.h"

namespace pellamo::e2e {
namespace {

using namespace testsupport;
using namespace std::chrono_literals;

constexpr auto ClientTime = 15s;

// The lines of a client's output that start with `word `, without it.
std::vector<std::string> Lines(const std::string& output, const std::string& word) {
    std::vector<std::string> found;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(word + " ", 0) == 0) found.push_back(line.substr(word.size() + 1));
    return found;
}

bool Has(const std::vector<std::string>& lines, const std::string& wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

// Whether some object's line starts with `start` (depth|role|name|...).
bool HasNode(const std::vector<std::string>& tree, const std::string& start) {
    return std::any_of(tree.begin(), tree.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

// This user's running Orcas, as Orca itself looks for them (by process name
// and user): Orca does not start beside one, and "--replace" would end it, but
// a player's own screen reader is not the test's to end.
std::vector<std::string> RunningOrcas() {
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        struct stat owner = {};
        if (::stat(entry.path().c_str(), &owner) != 0 || owner.st_uid != ::getuid()) continue;
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == "orca") found.push_back(pid);
    }
    return found;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += "\n  " + line;
    return all;
}

class ScreenReaderTest : public GameTest {
protected:
    // The accessibility services, and the game on their session bus; a screen
    // reader is in use from the start when `enabled`.
    void StartWithAccessibility(bool enabled) {
        bus_ = std::make_unique<AccessibilityBus>();
        bus_->SetEnabled(enabled);
        StartGame({{"DBUS_SESSION_BUS_ADDRESS", bus_->SessionAddress()}, {"LANG", "C.UTF-8"}});
    }

    std::vector<std::string> Apps() { return Lines(bus_->Client({"apps"}, ClientTime).output, "APP"); }
    bool GameListed() {
        return PollUntil([&] { return Has(Apps(), "Pellamo"); }, LongWait, 200ms);
    }
    // Each object: depth|role|name|states|actions.
    std::vector<std::string> Tree() { return Lines(bus_->Client({"tree", "Pellamo"}, ClientTime).output, "NODE"); }
    bool Click(const std::string& name) {
        const ToolRun run = bus_->Client({"click", "Pellamo", name}, ClientTime);
        return Has(Lines(run.output, "CLICKED"), "True");
    }
    // As a player answers: the pad lights as its sound plays, then goes dark
    // once the answer is judged, and only then takes the next.
    bool Answer(Direction pad) {
        if (!Click(Name(pad))) return false;
        const bool lit = Watcher().WaitUntil([&](const PadFrame& frame) { return frame.Lit(pad); }, ShortWait);
        const bool rested = Watcher().WaitUntil([](const PadFrame& frame) { return frame.AllResting(); }, ShortWait);
        Watcher().TakeNotes();
        return lit && rested;
    }
    // The window's spoken names, as a listening screen reader hears them.
    void Listen() {
        listener_ = bus_->StartClient({"listen", "Pellamo", "60"}, folder_.File("names.txt"));
        ASSERT_TRUE(PollUntil([&] { return ReadText(folder_.File("names.txt")).find("READY") != std::string::npos; },
                              LongWait));
    }
    std::vector<std::string> Heard() { return Lines(ReadText(folder_.File("names.txt")), "NAME"); }
    bool Hears(const std::string& name) {
        return PollUntil([&] { return Has(Heard(), "frame|" + name); }, LongWait, 100ms);
    }

    void TearDown() override {
        listener_.reset();
        GameTest::TearDown();
        bus_.reset();
    }

    std::unique_ptr<AccessibilityBus> bus_;
    std::unique_ptr<GameProcess> listener_;
};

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
// every phase heard as the window's name changes: the level and LISTEN, then
// PLAY once answers are taken, then the result in the caption.
TEST_F(ScreenReaderTest, RoundsArePlayedThroughActionsAloneAndEachPhaseIsHeard) {
    StartWithAccessibility(true);
    ASSERT_TRUE(WaitForGameWindow());
    ASSERT_TRUE(GameListed());
    ASSERT_NO_FATAL_FAILURE(Listen());

    ASSERT_TRUE(Click("START"));
    const Playback tune = Watcher().ReadPlayback(LongWait);
    ASSERT_TRUE(tune.finished) << Describe(tune.notes);
    EXPECT_TRUE(Hears("Pellamo, LEVEL 0, LISTEN")) << Joined(Heard());
    EXPECT_TRUE(Hears("Pellamo, LEVEL 0, PLAY")) << Joined(Heard());
    for (Direction note : tune.notes) ASSERT_TRUE(Answer(note)) << Name(note);
    EXPECT_TRUE(WaitForTitle("Lv.0 成功")) << "title: " << Title();
    EXPECT_TRUE(Hears("Lv.0 成功")) << Joined(Heard());

    ASSERT_TRUE(Click("START"));
    const Playback next = Watcher().ReadPlayback(LongWait);
    // A round that never started (the first never ended) plays no notes.
    ASSERT_TRUE(next.finished && !next.notes.empty()) << Describe(next.notes);
    EXPECT_TRUE(Hears("Pellamo, LEVEL 1, PLAY")) << Joined(Heard());
    ASSERT_TRUE(Answer(next.notes[0] == Direction::Up ? Direction::Down : Direction::Up));
    EXPECT_TRUE(WaitForTitle("Lv.1 失敗")) << "title: " << Title();
    EXPECT_TRUE(Hears("Lv.1 失敗")) << Joined(Heard());
}

// The speed buttons work through their clicks.
TEST_F(ScreenReaderTest, TheSpeedChangesThroughItsButtons) {
    StartWithAccessibility(true);
    ASSERT_TRUE(WaitForGameWindow());
    ASSERT_TRUE(GameListed());
    const std::string before = ReadText(folder_.Work() / records::SpeedFileName);
    ASSERT_TRUE(Click("Slower"));
    EXPECT_TRUE(PollUntil([&] { return ReadText(folder_.Work() / records::SpeedFileName) != before; }, LongWait))
        << "the speed record did not change";
}

// The error box is an alert with its message and its OK button, and OK's
// click closes it.
TEST_F(ScreenReaderTest, TheErrorBoxIsReadAndClosedThroughItsButton) {
    std::filesystem::create_directories(folder_.Work() / records::SpeedFileName);
    StartWithAccessibility(true);
    ASSERT_TRUE(GameListed());
    std::vector<std::string> tree;
    ASSERT_TRUE(PollUntil([&] { return HasNode(tree = Tree(), "1|alert|Pellamo|"); }, LongWait, 200ms)) << Joined(tree);
    EXPECT_TRUE(std::any_of(tree.begin(), tree.end(), [](const std::string& line) {
        return line.rfind("2|label|", 0) == 0 && line.find("speed.bin") != std::string::npos;
    })) << Joined(tree);
    EXPECT_TRUE(HasNode(tree, "2|push button|OK|")) << Joined(tree);

    ASSERT_TRUE(Click("OK"));
    // After a box at start-up the window opens as designed, its pads empty.
    EXPECT_TRUE(WaitForGameWindow(TitlePads::NotRequired)) << "the box did not close";
    EXPECT_TRUE(PollUntil([&] { return !HasNode(tree = Tree(), "1|alert|"); }, LongWait, 200ms)) << Joined(tree);
}

// Orca itself, Debian's, started against the same session with its debug
// log on and no speech synthesizer: it switches the accessibility on, and the
// log shows what it would speak while a round is played by keys.
TEST_F(ScreenReaderTest, OrcaSpeaksTheRoundsPhasesAndItsResult) {
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/orca")) << "Orca is not installed";
    if (const std::vector<std::string> orcas = RunningOrcas(); !orcas.empty())
        GTEST_SKIP() << "this user's own Orca runs (process" << Joined(orcas)
                     << "); the test's Orca would not start beside it";
    StartWithAccessibility(false);
    ASSERT_TRUE(WaitForGameWindow());
    const auto home = folder_.Root() / "orca-home";
    std::filesystem::create_directories(home / "prefs");
    GameLaunch orca;
    orca.binary = "/usr/bin/orca";
    orca.arguments = {"-u", (home / "prefs").string(), "--debug-file=" + folder_.File("orca.log").string()};
    orca.workingDirectory = home;
    orca.stderrFile = folder_.File("orca-stderr.txt");
    orca.environment = bus_->Environment();
    orca.environment["DISPLAY"] = xvfb_->DisplayName();
    orca.environment["HOME"] = home.string();
    orca.environment["GSETTINGS_BACKEND"] = "memory";
    // No synthesizer: Orca logs what it would say before it looks for one.
    orca.environment["SPEECHD_CMD"] = "/bin/false";
    auto reader = std::make_unique<GameProcess>(orca);
    ASSERT_TRUE(GameListed()) << "Orca never switched the accessibility on";
    // Orca reads the window it finds active when it starts; give it a moment.
    std::this_thread::sleep_for(2s);

    ThePlayer().StartWithKey(XK_Return);
    const Playback tune = Watcher().ReadPlayback(LongWait);
    ASSERT_TRUE(tune.finished) << Describe(tune.notes);
    ASSERT_TRUE(ThePlayer().AnswerAll(tune.notes, Hand::Keys));
    ASSERT_TRUE(WaitForTitle("Lv.0 成功")) << "title: " << Title();
    std::this_thread::sleep_for(1s);
    // Orca writes its log out as it ends.
    reader->Signal(SIGTERM);
    ASSERT_TRUE(reader->WaitForExit(10s)) << "Orca did not end";
    const std::string log = ReadText(folder_.File("orca.log"));
    // What Orca said, for the test's output.
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find("SPEECH OUTPUT:") != std::string::npos) std::cerr << "Orca: " << line << "\n";
    for (const char* spoken : {"Pellamo, LEVEL 0, LISTEN", "Pellamo, LEVEL 0, PLAY", "Lv.0 成功"})
        EXPECT_NE(log.find(std::string("SPEECH OUTPUT: '") + spoken + "'"), std::string::npos)
            << spoken << " was not spoken; Orca's log is kept in " << folder_.Root();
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
