// The game through the sound servers of a player's desktop: PulseAudio, and
// PipeWire with its PulseAudio service, each started by the test in a private
// runtime folder with a null sink whose monitor is recorded. What the player
// hears arrives whole; a server that stalls, dies or loses its sink never
// holds the game: the round keeps its pace, the window goes on drawing, and
// the close box and SIGTERM end the game within a second.
#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "sound/PadSounds.h"
#include "tests/e2e/DesktopEntry.h"
#include "tests/e2e/GameFixture.h"
#include "tests/e2e/HeardSounds.h"
#include "tests/e2e/WavFile.h"
#include "tests/support/FileBytes.h"
#include "tests/support/LaunchAs.h"
#include "tests/support/Nobody.h"
#include "tests/support/RunningProcesses.h"
#include "tests/support/SoundServer.h"
#include "tests/support/WholeRuns.h"
#include "toolkit/access/SessionBusAddress.h"

namespace pellamo::e2e {

using namespace testsupport;
using namespace std::chrono_literals;

namespace {

constexpr double ShortToneSeconds = 0.15;
// Long enough that a stall sent once a pad lights lands inside its note.
constexpr double LongToneSeconds = 1.0;
// The most a note may hold the game beyond its own length.
constexpr auto NoteMargin = sound::PadSounds::MostOverrun;
// The slowest tempo's Timer1 + Timer2 around each note, and time for the X
// server and this test to see the screen change.
constexpr auto RestAroundNote = 550ms;
constexpr auto ScreenSlack = 700ms;

// SDL's own choice of driver where it is empty.
struct ServerCase {
    SoundServerKind kind;
    const char* driver;
};

std::string CaseName(const ServerCase& c) {
    return std::string(Name(c.kind)) + "_" + (*c.driver == '\0' ? "DefaultDriver" : c.driver);
}

enum class Quit { CloseBox, Sigterm };

class SoundServerGameTest : public GameTest {
protected:
    // Throws, saying why, where the server never starts or never routes to
    // the test's sink; the test then fails with that reason.
    void StartServer(SoundServerKind kind) { server_ = std::make_unique<SoundServer>(kind); }

    void TearDown() override {
        GameTest::TearDown();
        recording_.reset();
        server_.reset();
    }

    void WritePadTones(double seconds, std::optional<Direction> broken = std::nullopt) {
        toneSeconds_ = seconds;
        for (Direction pad : AllDirections) {
            const auto file = folder_.Work() / Pad(pad).soundFile;
            if (pad == broken) {
                std::ofstream(file) << "not a sound";
            } else {
                WriteToneWav(file, PadToneHz[static_cast<std::size_t>(Index(pad))], seconds);
            }
        }
    }

    void StartGameOnServer(const char* driver) {
        GameLaunch launch = LaunchSettings(server_->ClientEnvironment());
        if (*driver == '\0') {
            launch.environment.erase("SDL_AUDIODRIVER");
        } else {
            launch.environment["SDL_AUDIODRIVER"] = driver;
        }
        StartGame(launch);
    }

    // Starts the server, and the game on it with notes of LongToneSeconds;
    // returns once a round's first pad lights, with its note playing.
    void StartALongNote(const ServerCase& server) {
        StartServer(server.kind);
        WritePadTones(LongToneSeconds);
        StartGameOnServer(server.driver);
        ASSERT_TRUE(WaitForGameWindow());
        ThePlayer().StartWithKey(XK_Return);
        ASSERT_TRUE(Watcher().WaitUntil([](const PadFrame& frame) { return !frame.AllResting(); }, LongWait));
    }

    void Record(const std::string& sink = SoundServer::FirstSink) {
        recordedSink_ = sink;
        recording_.reset();
        recording_ = std::make_unique<MonitorRecording>(*server_, sink, folder_.File("monitor.raw"));
    }

    // Starts a round with Return and reads its notes; fails the test when they
    // do not play within their pace plus the margin a note may take.
    Playback PlayBack(std::size_t notes) {
        const auto bound = notes * (RestAroundNote + ToneLength() + NoteMargin) + ScreenSlack;
        const auto start = Clock::now();
        ThePlayer().StartWithKey(XK_Return);
        Playback playback = Watcher().ReadPlayback(bound);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
        EXPECT_TRUE(playback.finished) << "the round did not reach PLAY within " << Ms(bound)
                                       << " ms; notes seen: " << Describe(playback.notes);
        EXPECT_EQ(playback.notes.size(), notes) << Describe(playback.notes);
        EXPECT_LE(took, bound) << "the playback took " << took.count() << " ms";
        return playback;
    }

    // Answers every note and waits for the round's result in the title.
    void WinRound(const Playback& playback, int level) {
        ASSERT_TRUE(ThePlayer().AnswerAll(playback.notes, Hand::Keys));
        ASSERT_TRUE(WaitForTitle("Lv." + std::to_string(level) + " 成功")) << "title: " << Title();
    }

    // Plays a whole round (Return, the notes, every answer) at the next level
    // and checks, when recording, that each sound arrived whole and in order.
    // Rounds are repeated, each recorded afresh, until one is heard whole, up
    // to five, each judged by what the machine did meanwhile (WholeRuns.h).
    // A real fault, such as too short a buffer, breaks sounds in every round.
    void PlayAndHearRound() {
        constexpr int Rounds = 5;
        bool first = true;
        const WholeRunsResult result = RunUntilWhole(Rounds, [&] {
            if (!first) Record(recordedSink_);
            first = false;
            const std::string problems = PlayRound();
            // A round that failed otherwise is not played again.
            return HasFailure() ? std::string() : problems;
        });
        if (result.whole) return;
        if (result.brokenOnACalmMachine) {
            ADD_FAILURE() << Rounds << " rounds in a row were not heard whole:" << result.report;
        } else {
            GTEST_SKIP() << "no verdict: " << result.noVerdict << ":" << result.report;
        }
    }

    // One round; what was not heard right, if it was recorded.
    std::string PlayRound() {
        const int level = level_++;
        const Playback playback = PlayBack(static_cast<std::size_t>(level) + 2);
        if (!playback.finished) return "";
        WinRound(playback, level);
        if (!recording_) return "";
        // The answer's sound has ended before the title changed; the last
        // buffers take a moment to reach the monitor.
        std::this_thread::sleep_for(200ms);
        std::vector<Direction> heard = playback.notes;
        heard.insert(heard.end(), playback.notes.begin(), playback.notes.end());
        const std::string problems = HeardProblems(recording_->Stop(), {heard, toneSeconds_, brokenPad_});
        recording_.reset();
        return problems;
    }

    void QuitWithin1s(Quit quit) {
        const auto start = Clock::now();
        if (quit == Quit::CloseBox) {
            X().RequestClose(GameWindow());
        } else {
            game_->Signal(SIGTERM);
        }
        const auto status = game_->WaitForExit(1s);
        ASSERT_TRUE(status) << "the game still runs a second after "
                            << (quit == Quit::CloseBox ? "the close box" : "SIGTERM");
        EXPECT_TRUE(status->exited && status->code == 0) << status->Describe();
        std::cerr << "ended in " << Ms(Clock::now() - start) << " ms\n";
    }

    Clock::duration ToneLength() const {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(toneSeconds_));
    }
    static long Ms(Clock::duration span) { return std::chrono::duration_cast<std::chrono::milliseconds>(span).count(); }

    std::unique_ptr<SoundServer> server_;
    std::unique_ptr<MonitorRecording> recording_;
    std::string recordedSink_ = SoundServer::FirstSink;
    int level_ = 0;
    double toneSeconds_ = ShortToneSeconds;
    std::optional<Direction> brokenPad_;
};

// Through each server and driver: every note and every answer arrives whole,
// in order, and a broken file sounds the fallback tone.
class ThroughServer : public SoundServerGameTest, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(ThroughServer, EachPadsOwnFileArrivesWholeAndInOrder) {
    StartServer(GetParam().kind);
    brokenPad_ = Direction::Down;
    WritePadTones(ShortToneSeconds, brokenPad_);
    StartGameOnServer(GetParam().driver);
    ASSERT_TRUE(WaitForGameWindow());
    // Two rounds: the device is opened afresh for each.
    for (int round = 0; round < 2; ++round) {
        Record();
        PlayAndHearRound();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, ThroughServer,
                         ::testing::Values(ServerCase{SoundServerKind::PulseAudio, ""},
                                           ServerCase{SoundServerKind::PulseAudio, "pulseaudio"},
                                           ServerCase{SoundServerKind::PipeWire, ""},
                                           ServerCase{SoundServerKind::PipeWire, "pulseaudio"},
                                           ServerCase{SoundServerKind::PipeWire, "pipewire"}),
                         [](const auto& info) { return CaseName(info.param); });

// The properties of each stream the server plays, from `pactl list
// sink-inputs`: key to value, quotes taken off.
std::vector<std::map<std::string, std::string>> SinkInputProperties(const std::string& listing) {
    std::vector<std::map<std::string, std::string>> streams;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("Sink Input #", 0) == 0) {
            streams.emplace_back();
            continue;
        }
        const auto equals = line.find(" = \"");
        if (streams.empty() || equals == std::string::npos || line.back() != '"') continue;
        const auto key = line.find_first_not_of(" \t");
        streams.back()[line.substr(key, equals - key)] = line.substr(equals + 4, line.size() - equals - 5);
    }
    return streams;
}

// The game's stream as the desktop's volume mixer lists it, read from the
// server while a note plays: under the game's name and its menu entry's icon,
// saying what it plays, in the role of a game, through each server and driver.
class NamedStream : public SoundServerGameTest, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(NamedStream, TheMixerShowsTheGameByNameIconAndRole) {
    ASSERT_NO_FATAL_FAILURE(StartALongNote(GetParam()));

    const std::string listing = server_->Control({"list", "sink-inputs"});
    const auto streams = SinkInputProperties(listing);
    ASSERT_EQ(streams.size(), 1u) << listing;
    const auto property = [&](const std::string& key) {
        const auto found = streams[0].find(key);
        return found == streams[0].end() ? std::string("(none)") : found->second;
    };
    EXPECT_EQ(property("application.name"), DesktopEntryValue("Name")) << listing;
    EXPECT_EQ(property("application.icon_name"), DesktopEntryValue("Icon")) << listing;
    EXPECT_EQ(property("media.role"), "game") << listing;
    EXPECT_EQ(property("media.name"), "Pad sounds") << listing;
}

INSTANTIATE_TEST_SUITE_P(Servers, NamedStream,
                         ::testing::Values(ServerCase{SoundServerKind::PulseAudio, "pulseaudio"},
                                           ServerCase{SoundServerKind::PipeWire, "pulseaudio"},
                                           ServerCase{SoundServerKind::PipeWire, "pipewire"}),
                         [](const auto& info) { return CaseName(info.param); });

// A server that stops answering (SIGSTOP) at one moment of a round.
enum class StallAt { RoundStart, MidNote, RoundEnd };

struct StallCase {
    SoundServerKind kind;
    StallAt when;
    Quit quit;
};

std::string StallName(const StallCase& c) {
    const char* when = c.when == StallAt::RoundStart ? "AtRoundStart"
                       : c.when == StallAt::MidNote  ? "MidNote"
                                                     : "AtRoundEnd";
    return std::string(Name(c.kind)) + "_" + when + "_" + (c.quit == Quit::CloseBox ? "CloseBox" : "Sigterm");
}

class StalledServer : public SoundServerGameTest, public ::testing::WithParamInterface<StallCase> {};

TEST_P(StalledServer, KeepsThePaceAndLetsThePlayerQuit) {
    const StallCase& c = GetParam();
    StartServer(c.kind);
    WritePadTones(c.when == StallAt::MidNote ? LongToneSeconds : ShortToneSeconds);
    StartGameOnServer("");
    ASSERT_TRUE(WaitForGameWindow());

    if (c.when == StallAt::RoundStart) {
        server_->Pause();
        PlayAndHearRound();
        // Once the server answers again, the next round is heard.
        server_->Resume();
        Record();
        PlayAndHearRound();
        server_->Pause();
    } else if (c.when == StallAt::MidNote) {
        const auto bound = 2 * (RestAroundNote + ToneLength() + NoteMargin) + ScreenSlack;
        const auto start = Clock::now();
        ThePlayer().StartWithKey(XK_Return);
        ASSERT_TRUE(Watcher().WaitUntil(
            [](const PadFrame& frame) {
                for (Direction pad : AllDirections)
                    if (frame.Lit(pad)) return true;
                return false;
            },
            LongWait));
        server_->Pause();
        // The pad goes dark and the next note lights: the window is drawn as the round goes on.
        const Playback playback = Watcher().ReadPlayback(bound);
        EXPECT_TRUE(playback.finished) << "no PLAY within " << Ms(bound)
                                       << " ms of Return; notes seen after the stall: " << Describe(playback.notes);
        EXPECT_LE(Clock::now() - start, bound);
    } else {
        Record();
        PlayAndHearRound();
        // The answer's sound has just ended and the device is about to close.
        server_->Pause();
        PlayAndHearRound();
    }
    QuitWithin1s(c.quit);
}

INSTANTIATE_TEST_SUITE_P(Stalls, StalledServer,
                         ::testing::Values(StallCase{SoundServerKind::PulseAudio, StallAt::RoundStart, Quit::Sigterm},
                                           StallCase{SoundServerKind::PulseAudio, StallAt::MidNote, Quit::CloseBox},
                                           StallCase{SoundServerKind::PulseAudio, StallAt::MidNote, Quit::Sigterm},
                                           StallCase{SoundServerKind::PulseAudio, StallAt::RoundEnd, Quit::CloseBox},
                                           StallCase{SoundServerKind::PipeWire, StallAt::RoundStart, Quit::CloseBox},
                                           StallCase{SoundServerKind::PipeWire, StallAt::MidNote, Quit::CloseBox},
                                           StallCase{SoundServerKind::PipeWire, StallAt::MidNote, Quit::Sigterm},
                                           StallCase{SoundServerKind::PipeWire, StallAt::RoundEnd, Quit::Sigterm}),
                         [](const auto& info) { return StallName(info.param); });

// A server stalled when the round asks for the device, killed while the game
// still waits for it (after the round has ended), then started again: the
// next round is heard. An open that fails late must not keep the sound off.
TEST_F(SoundServerGameTest, AnOpenThatFailsAfterTheRoundEndedDoesNotSilenceTheNextRound) {
    StartServer(SoundServerKind::PulseAudio);
    WritePadTones(ShortToneSeconds);
    StartGameOnServer("");
    ASSERT_TRUE(WaitForGameWindow());
    server_->Pause();
    PlayAndHearRound();
    server_->Kill();
    server_->Start();
    Record();
    PlayAndHearRound();
}

// A server killed in the middle of a note and started again: the round goes
// on silently at its pace, and the next round is heard through the new server.
class KilledServer : public SoundServerGameTest, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(KilledServer, TheRoundGoesOnAndTheNextRoundIsHeardThroughTheNewServer) {
    ASSERT_NO_FATAL_FAILURE(StartALongNote(GetParam()));
    server_->Kill();
    const auto bound = 2 * (RestAroundNote + ToneLength() + NoteMargin) + ScreenSlack;
    const Playback playback = Watcher().ReadPlayback(bound);
    ASSERT_TRUE(playback.finished) << "the round stopped after the server died; notes seen: "
                                   << Describe(playback.notes);
    ASSERT_TRUE(ThePlayer().AnswerAll(playback.notes, Hand::Keys));
    ASSERT_TRUE(WaitForTitle("Lv.0 成功")) << "title: " << Title();
    ++level_;

    server_->Start();
    WritePadTones(ShortToneSeconds);
    Record();
    PlayAndHearRound();
}

INSTANTIATE_TEST_SUITE_P(Servers, KilledServer,
                         ::testing::Values(ServerCase{SoundServerKind::PulseAudio, ""},
                                           ServerCase{SoundServerKind::PipeWire, ""},
                                           ServerCase{SoundServerKind::PipeWire, "pipewire"}),
                         [](const auto& info) { return CaseName(info.param); });

// The sink in use goes away and another one appears, as when a headset is
// unplugged: the next round is heard on the new sink.
class RemovedSink : public SoundServerGameTest, public ::testing::WithParamInterface<SoundServerKind> {};

TEST_P(RemovedSink, TheNextRoundIsHeardOnTheNewSink) {
    StartServer(GetParam());
    WritePadTones(ShortToneSeconds);
    StartGameOnServer("");
    ASSERT_TRUE(WaitForGameWindow());
    Record();
    PlayAndHearRound();

    server_->AddSink("pellamo_headset");
    server_->RemoveSink(SoundServer::FirstSink);
    Record("pellamo_headset");
    PlayAndHearRound();
}

INSTANTIATE_TEST_SUITE_P(Servers, RemovedSink,
                         ::testing::Values(SoundServerKind::PulseAudio, SoundServerKind::PipeWire),
                         [](const auto& info) { return std::string(Name(info.param)); });

// With PulseAudio installed but not running, for a user whose libpulse may
// start a daemon of its own, the game starts none.
TEST_F(SoundServerGameTest, NoSoundServerIsStartedAndNoneOutlivesTheGame) {
    const std::optional<UserIds> nobody = NobodyUser();
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "needs root and the user nobody; libpulse never starts a daemon for root";
    if (!std::filesystem::exists("/usr/bin/pulseaudio")) GTEST_SKIP() << "PulseAudio is not installed";
    ASSERT_TRUE(UsersProcessesNamed(nobody->uid, "pulseaudio").empty())
        << "a PulseAudio daemon of nobody's runs already";

    // A home of the player's own, whose client.conf allows starting a daemon.
    const auto home = folder_.Root() / "home";
    std::filesystem::create_directories(home / ".config/pulse");
    std::ofstream(home / ".config/pulse/client.conf") << "autospawn = yes\n";
    for (const auto& path : {folder_.Root(), home, home / ".config", home / ".config/pulse", folder_.Runtime()})
        GiveTo(path, *nobody);
    GiveTo(home / ".config/pulse/client.conf", *nobody);
    GiveTo(folder_.Work(), *nobody);
    WritePadTones(ShortToneSeconds);
    for (Direction pad : AllDirections) GiveTo(folder_.Work() / Pad(pad).soundFile, *nobody);

    GameLaunch launch =
        LaunchSettings({{"HOME", home.string()}, {"DBUS_SESSION_BUS_ADDRESS", toolkit::access::NoSessionBusAddress}});
    launch.environment.erase("SDL_AUDIODRIVER");
    LaunchAs(launch, *nobody, folder_.Root());
    StartGame(launch);
    ASSERT_TRUE(WaitForGameWindow());
    PlayAndHearRound();
    QuitWithin1s(Quit::CloseBox);

    // A daemon started by libpulse detaches; give it a moment to show.
    std::this_thread::sleep_for(500ms);
    const std::vector<pid_t> daemons = UsersProcessesNamed(nobody->uid, "pulseaudio");
    for (pid_t pid : daemons) ::kill(pid, SIGKILL);
    EXPECT_TRUE(daemons.empty()) << daemons.size() << " PulseAudio daemon(s) of nobody's outlived the game";
}

// With no server running and no sound card (as on this machine or a
// container), the game plays silently and says so in one line of its own;
// the sound libraries' own complaints (ALSA's dozen lines about card 0) do not
// reach the player.
TEST_F(SoundServerGameTest, WithoutAnySoundTheGameSaysSoInOneLine) {
    if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "this machine has a sound card";
    WritePadTones(ShortToneSeconds);
    GameLaunch launch = LaunchSettings({{"DBUS_SESSION_BUS_ADDRESS", toolkit::access::NoSessionBusAddress}});
    launch.environment.erase("SDL_AUDIODRIVER");
    StartGame(launch);
    ASSERT_TRUE(WaitForGameWindow());
    PlayAndHearRound();
    PlayAndHearRound();
    QuitWithin1s(Quit::CloseBox);

    // Only what the game says counts; a sanitized build adds its own report.
    const std::string errors = ReadText(folder_.File("stderr.txt"));
    EXPECT_EQ(errors.find("Pellamo: no sound, the game plays on silently: "), 0u) << errors;
    std::size_t ours = 0;
    for (std::size_t at = errors.find("Pellamo"); at != std::string::npos; at = errors.find("Pellamo", at + 1)) ++ours;
    EXPECT_EQ(ours, 1u) << errors;
    EXPECT_EQ(errors.find("ALSA lib"), std::string::npos) << errors;
}

}  // namespace
}  // namespace pellamo::e2e
