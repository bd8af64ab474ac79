// What a blind player hears, from Debian's Orca itself: its debug log says
// what it handed to speech and when, the screen says when each note of the
// tune lit, and espeak-ng, the synthesizer speech-dispatcher speaks through,
// says how long each phrase lasts. Speech never covers a note of the tune,
// the result comes the moment the deciding answer is given, the speed is
// changed and heard by keys, and the state is heard on request.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "records/Records.h"
#include "tests/e2e/ErrorBox.h"
#include "tests/e2e/ScreenReaderFixture.h"
#include "tests/e2e/WavFile.h"
#include "tests/support/Espeak.h"
#include "tests/support/FileBytes.h"

namespace pellamo::e2e {
namespace {

using namespace testsupport;
using namespace std::chrono_literals;
using SystemClock = std::chrono::system_clock;

constexpr double NoteSeconds = 0.25;

class OrcaHearsTest : public ScreenReaderTest {
protected:
    // The game at `speed`, its pads sounding NoteSeconds each, and Orca.
    void StartGameAndOrca(int speed) {
        for (int pad = 0; pad < 4; ++pad)
            WriteToneWav(folder_.Work() / (std::to_string(pad + 1) + ".wav"), PadToneHz[pad], NoteSeconds);
        WriteBytes(folder_.Work() / records::SpeedFileName, {static_cast<std::uint8_t>(speed), 0, 0});
        StartWithAccessibility(false);
        ASSERT_TRUE(WaitForGameWindow());
        ASSERT_NO_FATAL_FAILURE(StartOrca());
    }
};

std::string Clock(double secondsOfDay) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(3) << secondsOfDay;
    return text.str();
}

struct PlayedRound {
    int level = 0;
    bool won = false;
    std::vector<NoteSpan> notes;
    SystemClock::time_point decidingAnswer;
};

class TuneHeardCleanTest : public OrcaHearsTest, public ::testing::WithParamInterface<int> {};

// Levels 0 to 3, the last lost: each round's level is said before its tune,
// the player's turn after it, and no speech (at espeak-ng's length, cut short
// only by the game's next phrase, which Orca speaks over what it says) is
// going while a note sounds. The result is said within half a second of the
// answer that decided it.
TEST_P(TuneHeardCleanTest, NoSpeechCoversANoteAndTheResultComesAtOnce) {
    if (const std::string why = WhyNoOrca(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_NO_FATAL_FAILURE(StartGameAndOrca(GetParam()));
    std::vector<PlayedRound> rounds;
    for (int level = 0; level <= 3; ++level) {
        PlayedRound round{level, level < 3, {}, {}};
        Watcher().TakeNotes();
        ThePlayer().StartWithKey(XK_Return);
        const Playback tune = Watcher().ReadPlayback(LongWait);
        ASSERT_TRUE(tune.finished && tune.notes.size() == static_cast<std::size_t>(level + 2))
            << "level " << level << ": " << Describe(tune.notes);
        round.notes = tune.spans;
        std::vector<Direction> answers = tune.notes;
        const Direction right = answers.back();
        answers.pop_back();
        ASSERT_TRUE(ThePlayer().AnswerAll(answers, Hand::Keys)) << "level " << level;
        round.decidingAnswer = SystemClock::now();
        const Direction wrong = right == Direction::Up ? Direction::Down : Direction::Up;
        ThePlayer().Answer(round.won ? right : wrong, Hand::Keys);
        ASSERT_TRUE(WaitForTitle("Lv." + std::to_string(level) + (round.won ? " 成功" : " 失敗")))
            << "title: " << Title();
        rounds.push_back(round);
    }
    std::this_thread::sleep_for(1s);
    const std::vector<Utterance> spoken = SpokenIn(StopOrca());
    const double firstStart = SecondsOfDay(rounds.front().decidingAnswer) - 60;

    // The game's phrases, which Orca speaks over whatever it is saying.
    std::set<std::string> gamePhrases{"Your turn"};
    for (const PlayedRound& round : rounds) {
        gamePhrases.insert("Level " + std::to_string(round.level));
        gamePhrases.insert("Level " + std::to_string(round.level) + (round.won ? ", won" : ", lost"));
    }
    // How near speech came to a note, for the test's output.
    double closest = 1e9;
    for (std::size_t i = 0; i < spoken.size(); ++i) {
        const Utterance& said = spoken[i];
        if (said.at < firstStart) continue;
        const double length = SpokenSeconds("en", said.text);
        ASSERT_GT(length, 0) << "espeak-ng could not say '" << said.text << "'";
        double ends = said.at + length;
        for (std::size_t next = i + 1; next < spoken.size(); ++next) {
            if (gamePhrases.count(spoken[next].text) == 0) continue;
            ends = std::min(ends, spoken[next].at);
            break;
        }
        for (const PlayedRound& round : rounds) {
            for (std::size_t n = 0; n < round.notes.size(); ++n) {
                const double noteMayStart = SecondsOfDay(round.notes[n].after);
                const double noteEnds = SecondsOfDay(round.notes[n].litBy) + NoteSeconds;
                closest = std::min(closest, std::max(noteMayStart - ends, said.at - noteEnds));
                EXPECT_TRUE(ends <= noteMayStart || said.at >= noteEnds)
                    << "'" << said.text << "', said from " << Clock(said.at) << " to " << Clock(ends) << " (" << length
                    << " s), covers note " << n << " of level " << round.level << " (from " << Clock(noteMayStart)
                    << " to " << Clock(noteEnds) << ")";
            }
        }
    }

    std::cerr << "speech came within " << closest << " s of a note at the nearest\n";
    const auto saidAfter = [&](const std::string& text, double after) -> std::optional<double> {
        for (const Utterance& said : spoken)
            if (said.text == text && said.at >= after) return said.at;
        return std::nullopt;
    };
    double after = firstStart;
    for (const PlayedRound& round : rounds) {
        const std::string level = "Level " + std::to_string(round.level);
        const auto levelSaid = saidAfter(level, after);
        EXPECT_TRUE(levelSaid && *levelSaid < SecondsOfDay(round.notes.front().after))
            << level << " was not said first";
        EXPECT_TRUE(saidAfter("Your turn", SecondsOfDay(round.notes.back().litBy))) << level << ": no turn heard";
        const std::string result = level + (round.won ? ", won" : ", lost");
        const double decided = SecondsOfDay(round.decidingAnswer);
        const auto resultSaid = saidAfter(result, decided);
        ASSERT_TRUE(resultSaid) << result << " was not said";
        std::cerr << result << ": said " << *resultSaid - decided << " s after the deciding key\n";
        EXPECT_LE(*resultSaid - decided, 0.5)
            << result << " was said " << *resultSaid - decided << " s after the answer";
        after = *resultSaid;
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, TuneHeardCleanTest, ::testing::Values(0, 9),
                         [](const auto& info) { return "Speed" + std::to_string(info.param); });

// Page Up and Page Down on the title screen change the speed, each change
// heard with the new speed; F1 has the level, the best level and the speed
// said again, each time it is pressed.
TEST_F(OrcaHearsTest, TheSpeedIsChangedAndTheStateHeardByKeys) {
    if (const std::string why = WhyNoOrca(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_NO_FATAL_FAILURE(StartGameAndOrca(3));
    const auto speedRecord = [&] { return ReadBytes(folder_.Work() / records::SpeedFileName); };
    // A key at a time, as a player listening presses them: Orca 48 hears keys
    // itself, and of a burst of name changes it speaks only the last.
    const auto press = [&](unsigned long key) {
        X().PressKey(key);
        std::this_thread::sleep_for(800ms);
    };
    press(XK_Next);
    EXPECT_EQ(speedRecord(), (Bytes{2, 0, 0})) << "Page Down did not go faster";
    press(XK_Prior);
    press(XK_Prior);
    EXPECT_EQ(speedRecord(), (Bytes{4, 0, 0})) << "Page Up did not go slower";
    press(XK_F1);
    press(XK_F1);
    std::vector<std::string> said;
    for (const Utterance& utterance : SpokenIn(StopOrca())) said.push_back(utterance.text);
    const auto heard = [&](const std::string& text) { return std::count(said.begin(), said.end(), text); };
    EXPECT_EQ(heard("Speed 2, faster"), 1) << Joined(said);
    EXPECT_EQ(heard("Speed 3, slower"), 1) << Joined(said);
    EXPECT_EQ(heard("Speed 4, slower"), 1) << Joined(said);
    EXPECT_EQ(heard("Level 0. Best level 0, speed 4"), 2) << Joined(said);
}

enum class BoxOpener { SpeedTriangle, WinningPad };

const char* Name(BoxOpener opener) { return opener == BoxOpener::SpeedTriangle ? "SpeedTriangle" : "WinningPad"; }
void PrintTo(BoxOpener opener, std::ostream* out) { *out << Name(opener); }

class ErrorBoxHeardTest : public OrcaHearsTest, public ::testing::WithParamInterface<BoxOpener> {};

// An error box opened by a mouse click is read with its message, in words,
// however busy Orca was with the click: a speed record that cannot be saved
// (it became a folder) after a click on a triangle, or a best level after
// the click on a pad that won level 1.
TEST_P(ErrorBoxHeardTest, AnErrorBoxOpenedByTheMouseIsReadInFull) {
    if (const std::string why = WhyNoOrca(); !why.empty()) GTEST_SKIP() << why;
    ASSERT_NO_FATAL_FAILURE(StartGameAndOrca(0));
    const bool speed = GetParam() == BoxOpener::SpeedTriangle;
    const auto record = folder_.Work() / (speed ? records::SpeedFileName : records::BestFileName);
    if (!speed) {
        ASSERT_FALSE(ThePlayer().WinRound(Hand::Keys).empty()) << "level 0 was not won";
    }
    std::filesystem::remove(record);
    std::filesystem::create_directory(record);
    if (speed) {
        X().Click(GameWindow(), CentreX(SlowerButton), CentreY(SlowerButton), Button1);
    } else {
        ASSERT_TRUE(PollUntil([&] { return Title() == "Lv.0 成功"; }, LongWait)) << Title();
        ThePlayer().WinRound(Hand::Clicks);
    }
    const std::optional<Window> box = WaitForErrorBox(X(), LongWait);
    ASSERT_TRUE(box) << "no error box";
    std::this_thread::sleep_for(2s);
    EXPECT_TRUE(CloseWithReturn(X(), *box));
    std::vector<std::string> said;
    for (const Utterance& utterance : SpokenIn(StopOrca())) said.push_back(utterance.text);
    // Orca speaks the focused button over the box's own reading, a few
    // milliseconds later: the message must come with the button, or after it.
    // ("OK push button." in Orca 43, "OK button." in 48.)
    const auto button = std::find_if(said.begin(), said.end(), [](const std::string& text) {
        return text.rfind("OK ", 0) == 0 && text.find("button") != std::string::npos;
    });
    ASSERT_NE(button, said.end()) << "the box's button was not read:" << Joined(said);
    const std::string message = std::string("Cannot create the file ") + record.filename().string() + ".";
    EXPECT_TRUE(std::any_of(button, said.end(),
                            [&](const std::string& text) { return text.find(message) != std::string::npos; }))
        << "the message was not read with the button:" << Joined(said);
}

INSTANTIATE_TEST_SUITE_P(Openers, ErrorBoxHeardTest, ::testing::Values(BoxOpener::SpeedTriangle, BoxOpener::WinningPad),
                         [](const auto& info) { return std::string(Name(info.param)); });

}  // namespace
}  // namespace pellamo::e2e
