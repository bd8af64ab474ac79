// Rounds through PipeWire whose graph changes its step while they play (a
// Bluetooth headset taking over, or leaving), and rounds at PipeWire's longest
// steps: every note, the round's first and last included, arrives whole at a
// null sink's monitor. A round is played as the game plays one: the device is
// asked for when it starts and closed right after its last note.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "sound/PadSounds.h"
#include "sound/SoundFile.h"
#include "sound/tests/AudioTestSupport.h"
#include "tests/support/SoundServer.h"

namespace pellamo::sound::testing {
namespace {

using testsupport::SoundServer;
using testsupport::SoundServerKind;

// About 150 ms each, as long as a quick round's notes, told apart by pitch.
constexpr TestTone PadTones[4] = {{20, 6600}, {30, 6630}, {42, 6636}, {55, 6655}};
// One millisecond at the mixing rate.
constexpr double LengthTolerance = 44.1;

struct StepCase {
    const char* label;
    const char* driver;  // empty: SDL's own choice
    int stepAtStart;     // PipeWire's graph step, in frames, as the round starts
    int stepMidRound;    // the step forced during the round's fifth note; 0: none
    int rounds;
};

void PrintTo(const StepCase& stepCase, std::ostream* out) { *out << stepCase.label; }

std::string PrintStepCase(const ::testing::TestParamInfo<StepCase>& info) { return info.param.label; }

// Headsets take over from 256-frame desktop steps and hand back to them; 4096
// and 8192 are PipeWire's longest steps. The default driver (PipeWire's
// PulseAudio service) is the yardstick SDL's own PipeWire driver must meet.
const StepCase StepCases[] = {
    {"pipewire_256_to_1024", "pipewire", 256, 1024, 1},
    {"pipewire_256_to_2048", "pipewire", 256, 2048, 1},
    {"pipewire_2048_to_256", "pipewire", 2048, 256, 1},
    {"DefaultDriver_256_to_2048", "", 256, 2048, 1},
    {"pipewire_4096", "pipewire", 4096, 0, 3},
    {"pipewire_8192", "pipewire", 8192, 0, 3},
    {"DefaultDriver_8192", "", 8192, 0, 3},
};

constexpr int NotesPerRound = 10;
// The note during which the step changes, counted from 0.
constexpr int NoteOfTheChange = 4;
// A moment into that note: the headset takes over while it sounds.
constexpr auto ChangeIntoTheNote = std::chrono::milliseconds(40);
// The game shows a round's screen before its first note, rests between
// notes, and closes the device once the title screen is drawn.
constexpr auto BeforeFirstNote = std::chrono::milliseconds(300);
constexpr auto BetweenNotes = std::chrono::milliseconds(40);
constexpr auto BeforeClose = std::chrono::milliseconds(16);
constexpr auto BetweenRounds = std::chrono::milliseconds(800);
// The game lives on after its last round, on its title screen, while the
// closing device lets the graph play the last note; quitting would cut it.
constexpr auto AfterLastRound = std::chrono::milliseconds(2000);

int PadOfNote(int note) { return note % 4; }

// The pad whose tone a stretch has, or -1.
int PadHeard(const Segment& stretch) {
    for (int pad = 0; pad < 4; ++pad)
        if (std::abs(stretch.HalfPeriod() - PadTones[pad].halfPeriodFrames) <= 1.0) return pad;
    return -1;
}

// What went wrong with the notes played, in order, against the stretches
// heard; nothing when each came as one stretch of its whole length. Pieces of
// one note are the stretches in a row with its pitch: no two notes in a row
// share a pad. The note the graph changed its step under may break: PipeWire
// itself breaks it, through its PulseAudio service too.
std::string JudgeNotes(const std::vector<int>& played, const std::vector<bool>& mayBreak,
                       const std::vector<Segment>& heard) {
    std::string wrong;
    int whole = 0;
    std::size_t next = 0;
    for (std::size_t note = 0; note < played.size(); ++note) {
        const TestTone& tone = PadTones[played[note]];
        std::vector<std::size_t> pieces;
        while (next < heard.size() && PadHeard(heard[next]) == played[note]) pieces.push_back(heard[next++].frames);
        if (mayBreak[note] || (pieces.size() == 1 && std::abs(double(pieces[0]) - tone.frames) <= LengthTolerance)) {
            ++whole;
            continue;
        }
        wrong += " note " + std::to_string(note) + ":";
        if (pieces.empty()) wrong += " missing";
        for (const std::size_t frames : pieces) wrong += " " + std::to_string(frames);
        wrong += " of " + std::to_string(tone.frames) + " frames;";
    }
    if (next != heard.size()) wrong += " " + std::to_string(heard.size() - next) + " stretches heard beyond the notes;";
    if (!wrong.empty())
        wrong = " " + std::to_string(whole) + " of " + std::to_string(played.size()) + " whole:" + wrong;
    return wrong;
}

class StepChange : public ::testing::TestWithParam<StepCase> {
protected:
    void SetUp() override {
        server_ = std::make_unique<SoundServer>(SoundServerKind::PipeWire);
        // The sound room runs in this process: it finds the server as the game would.
        UseServer(*server_, GetParam().driver);
        WritePadTones(PadTones);
    }

    // Plays the case's rounds from a fresh start of the sound room and
    // records them; what went wrong, or nothing.
    std::string PlayRounds(const std::filesystem::path& recordingFile) {
        const StepCase& c = GetParam();
        server_->ForceStep(c.stepAtStart);
        testsupport::MonitorRecording recording(*server_, SoundServer::FirstSink, recordingFile);
        std::vector<int> played;
        std::vector<bool> mayBreak;
        {
            PadSounds sounds;
            for (int round = 0; round < c.rounds; ++round) {
                sounds.OpenDevice();
                std::this_thread::sleep_for(BeforeFirstNote);
                for (int note = 0; note < NotesPerRound; ++note) {
                    std::thread headset;
                    if (note == NoteOfTheChange && c.stepMidRound != 0) {
                        headset = std::thread([&] {
                            std::this_thread::sleep_for(ChangeIntoTheNote);
                            server_->ForceStep(c.stepMidRound);
                        });
                    }
                    sounds.Play(PadOfNote(note));
                    played.push_back(PadOfNote(note));
                    mayBreak.push_back(note == NoteOfTheChange && c.stepMidRound != 0);
                    if (headset.joinable()) headset.join();
                    std::this_thread::sleep_for(note + 1 < NotesPerRound ? BetweenNotes : BeforeClose);
                }
                sounds.CloseDevice();
                std::this_thread::sleep_for(BetweenRounds);
            }
            std::this_thread::sleep_for(AfterLastRound);
        }
        return JudgeNotes(played, mayBreak, LoudStretches(recording.Stop()));
    }

    testsupport::TempWorkingFolder folder_{"pellamo-sound-steps"};
    std::unique_ptr<SoundServer> server_;
};

// A real fault breaks notes in every run, on a calm machine too; a machine
// that was busy throughout leaves the question open (WholeRuns.h).
TEST_P(StepChange, EveryNoteOfEveryRoundArrivesWhole) {
    constexpr int Runs = 3;
    ExpectAWholeRun(Runs, folder_.Path(), [&](const std::filesystem::path& file) { return PlayRounds(file); });
}

INSTANTIATE_TEST_SUITE_P(PipeWireSteps, StepChange, ::testing::ValuesIn(StepCases), PrintStepCase);

}  // namespace
}  // namespace pellamo::sound::testing
