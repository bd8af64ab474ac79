/*
 * Starts the game on a private session bus and drives it through a client program whose output is
 * plain text, a leading word such as APP, NODE or NAME telling what each line holds.
 * StartWithAccessibility has to run first, since the other bus methods use the bus_ it makes.
 * Queries and clicks are one client call each, while Listen leaves a client running whose growing
 * file is read afresh at each question. Orca is a separate process, and its log is turned into
 * timed utterances that SecondsOfDay lets a test compare with its own clock.
 */
#include "tests/e2e/ScreenReaderFixture.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <regex>
#include <sstream>
#include <thread>

#include "tests/support/FileBytes.h"
#include "tests/support/RunningProcesses.h"

namespace pellamo::e2e {

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

constexpr auto ClientTime = 15s;

// This user's running Orcas, as Orca itself looks for them (by process name
// and user).
std::vector<std::string> RunningOrcas() {
    std::vector<std::string> found;
    for (pid_t pid : UsersProcessesNamed(::getuid(), "orca")) found.push_back(std::to_string(pid));
    return found;
}

}  // namespace

// The space after the word is part of the match: for "APP", the line "APP Pellamo" gives "Pellamo"
// and "APPS x" is passed over. It also keeps substr within the line.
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

// rfind with position 0 can match only at the beginning, so "1|alert|" finds an alert at depth 1
// whatever its name.
bool HasNode(const std::vector<std::string>& tree, const std::string& start) {
    return std::any_of(tree.begin(), tree.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

// Each entry brings its own line break, so the result can follow a failure message directly, and
// an empty list adds nothing.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += "\n  " + line;
    return all;
}

// Orca 43 and 48 alike: "09:31:59.039954 - SPEECH OUTPUT: 'Level 0'{'established': False}".
std::vector<Utterance> SpokenIn(const std::string& orcaLog) {
    // The text ends at the first quote followed by the line's end, a brace or a space, so the
    // apostrophe in 'Don't stop' does not cut it short.
    static const std::regex line(R"((\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*?)'(?:\{.*| .*)?)");
    std::vector<Utterance> spoken;
    std::istringstream lines(orcaLog);
    for (std::string text; std::getline(lines, text);) {
        std::smatch match;
        if (!std::regex_match(text, match, line)) continue;
        Utterance utterance;
        // 09:31:59.039954 becomes 32400 + 1860 + 59.039954 = 34319.039954.
        utterance.at = std::stoi(match[1]) * 3600.0 + std::stoi(match[2]) * 60.0 + std::stod(match[3]);
        utterance.text = match[4];
        while (!utterance.text.empty() && utterance.text.back() == ' ') utterance.text.pop_back();
        spoken.push_back(utterance);
    }
    return spoken;
}

// localtime_r works in whole seconds, so the fraction is taken separately and added back. The
// count starts again at 0 at local midnight.
double SecondsOfDay(std::chrono::system_clock::time_point time) {
    const auto sinceEpoch = time.time_since_epoch();
    const std::time_t whole = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
    std::tm local = {};
    ::localtime_r(&whole, &local);
    const double fraction = std::chrono::duration<double>(sinceEpoch).count() - static_cast<double>(whole);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

// The bus and its setting come before the game, which gets the address through its environment.
void ScreenReaderTest::StartWithAccessibility(bool enabled) {
    bus_ = std::make_unique<AccessibilityBus>();
    bus_->SetEnabled(enabled);
    StartGame({{"DBUS_SESSION_BUS_ADDRESS", bus_->SessionAddress()}, {"LANG", "C.UTF-8"}});
}

std::vector<std::string> ScreenReaderTest::Apps() { return Lines(bus_->Client({"apps"}, ClientTime).output, "APP"); }

bool ScreenReaderTest::GameListed() {
    return PollUntil([&] { return Has(Apps(), "Pellamo"); }, LongWait, 200ms);
}

std::vector<std::string> ScreenReaderTest::Tree() {
    return Lines(bus_->Client({"tree", "Pellamo"}, ClientTime).output, "NODE");
}

bool ScreenReaderTest::Click(const std::string& name) {
    const ToolRun run = bus_->Client({"click", "Pellamo", name}, ClientTime);
    return Has(Lines(run.output, "CLICKED"), "True");
}

// Lit is awaited before rest, as the pads may still be resting just after the click. TakeNotes
// then removes the note this answer's own light left in the watcher, so it cannot pass for part of
// a tune.
bool ScreenReaderTest::Answer(Direction pad) {
    if (!Click(Name(pad))) return false;
    const bool lit = Watcher().WaitUntil([&](const PadFrame& frame) { return frame.Lit(pad); }, ShortWait);
    const bool rested = Watcher().WaitUntil([](const PadFrame& frame) { return frame.AllResting(); }, ShortWait);
    Watcher().TakeNotes();
    return lit && rested;
}

// Call it before the action to be heard: waiting for READY keeps early name changes from being
// missed.
void ScreenReaderTest::Listen() {
    listener_ = bus_->StartClient({"listen", "Pellamo", "60"}, folder_.File("names.txt"));
    ASSERT_TRUE(
        PollUntil([&] { return ReadText(folder_.File("names.txt")).find("READY") != std::string::npos; }, LongWait));
}

std::vector<std::string> ScreenReaderTest::Heard() { return Lines(ReadText(folder_.File("names.txt")), "NAME"); }

// The whole name must match, so "Level 1" is not satisfied by "Level 1, won". A name heard at any
// time since Listen counts.
bool ScreenReaderTest::Hears(const std::string& name) {
    return PollUntil([&] { return Has(Heard(), "frame|" + name); }, LongWait, 100ms);
}

std::string ScreenReaderTest::WhyNoOrca() const {
    if (!std::filesystem::exists("/usr/bin/orca")) return "";  // StartOrca says it is missing
    const std::vector<std::string> orcas = RunningOrcas();
    if (orcas.empty()) return "";
    return "this user's own Orca runs (process" + Joined(orcas) + "); the test's Orca would not start beside it";
}

void ScreenReaderTest::StartOrca() {
    ASSERT_TRUE(std::filesystem::exists("/usr/bin/orca")) << "Orca is not installed";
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
    // Settings stay in Orca's own memory, so the user's stored ones are neither read nor changed.
    orca.environment["GSETTINGS_BACKEND"] = "memory";
    orca.environment["SPEECHD_CMD"] = "/bin/false";
    orca_ = std::make_unique<GameProcess>(orca);
    ASSERT_TRUE(GameListed()) << "Orca never switched the accessibility on";
    // Orca reads the window it finds active when it starts; give it a moment.
    std::this_thread::sleep_for(2s);
}

std::string ScreenReaderTest::StopOrca() {
    if (!orca_) return "";
    orca_->Signal(SIGTERM);
    // The log is read only after this wait. A timeout is recorded as a failure, yet whatever was
    // logged is still returned.
    EXPECT_TRUE(orca_->WaitForExit(10s)) << "Orca did not end";
    orca_.reset();
    const std::string log = ReadText(folder_.File("orca.log"));
    for (const Utterance& said : SpokenIn(log))
        std::cerr << "Orca at " << std::fixed << std::setprecision(3) << said.at << ": " << said.text << "\n";
    return log;
}

// The bus goes last because the listener, Orca and the game were all started with its address.
void ScreenReaderTest::TearDown() {
    listener_.reset();
    orca_.reset();
    GameTest::TearDown();
    bus_.reset();
}

}  // namespace pellamo::e2e
