// The pad sounds through the sound servers of a player's desktop, recorded at
// a null sink's monitor: every sound arrives whole, with no gap inside, also
// while another process keeps a core busy, and also where PipeWire's graph
// runs in the long steps of a Bluetooth headset. A gap is an underrun: the
// audio thread came back too late for the device, or handed the graph less
// than a step, and the player hears a click.
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "sound/PadSounds.h"
#include "sound/SoundFile.h"
#include "sound/tests/AudioTestSupport.h"
#include "sound/tests/PadFileReads.h"
#include "tests/support/Polling.h"
#include "tests/support/SoundServer.h"

namespace pellamo::sound::testing {
namespace {

using testsupport::SoundServer;
using testsupport::SoundServerKind;

struct ServerCase {
    SoundServerKind kind;
    const char* driver;  // empty: SDL's own choice
    int step = 0;        // PipeWire's graph step forced, in frames; 0: the graph's own choice
};

void PrintTo(const ServerCase& serverCase, std::ostream* out) {
    *out << testsupport::Name(serverCase.kind) << " with driver '" << serverCase.driver << "'";
    if (serverCase.step != 0) *out << " in steps of " << serverCase.step << " frames";
}

std::string PrintServerCase(const ::testing::TestParamInfo<ServerCase>& info) {
    return std::string(testsupport::Name(info.param.kind)) + "_" +
           (*info.param.driver == '\0' ? "DefaultDriver" : info.param.driver) +
           (info.param.step == 0 ? "" : "_Step" + std::to_string(info.param.step));
}

// PulseAudio speaks only its own protocol; PipeWire both. A Bluetooth headset
// runs PipeWire's graph in steps of 1024 frames or more, far longer than the
// game's own buffer.
const ServerCase ServerCases[] = {
    {SoundServerKind::PulseAudio, ""},
    {SoundServerKind::PulseAudio, "pulseaudio"},
    {SoundServerKind::PipeWire, ""},
    {SoundServerKind::PipeWire, "pulseaudio"},
    {SoundServerKind::PipeWire, "pipewire"},
    {SoundServerKind::PipeWire, "", 1024},
    {SoundServerKind::PipeWire, "", 2048},
    {SoundServerKind::PipeWire, "pipewire", 1024},
    {SoundServerKind::PipeWire, "pipewire", 2048},
};

// About 60 ms each, told apart by their length and their pitch.
constexpr TestTone PadTones[4] = {{20, 2600}, {30, 2700}, {42, 2800}, {55, 2900}};
constexpr int SoundsInARow = 200;
// One millisecond at the mixing rate.
constexpr double LengthTolerance = 44.1;

class ThroughServer : public ::testing::TestWithParam<ServerCase> {
protected:
    void SetUp() override {
        server_ = std::make_unique<SoundServer>(GetParam().kind);
        if (GetParam().step != 0) server_->ForceStep(GetParam().step);
        // The sound room runs in this process: it finds the server as the game would.
        UseServer(*server_, GetParam().driver);
        WritePadTones(PadTones);
    }

    testsupport::TempWorkingFolder folder_{"pellamo-sound-server"};
    std::unique_ptr<SoundServer> server_;
};

// Plays SoundsInARow sounds through the server and records them; what went
// wrong, or nothing when every sound arrived whole, in its place and order.
std::string PlayInARow(SoundServer& server, const std::filesystem::path& recordingFile) {
    testsupport::MonitorRecording recording(server, SoundServer::FirstSink, recordingFile);
    std::vector<int> played;
    {
        PadSounds sounds;
        const int streamsBefore = server.PlaybackStreamCount();
        sounds.OpenDevice();
        // Open once the server plays our stream.
        if (!testsupport::PollUntil([&] { return server.PlaybackStreamCount() > streamsBefore; },
                                    testsupport::LongWait)) {
            // Not a matter of timing: no run is tried again.
            ADD_FAILURE() << "the device never opened";
            return "";
        }
        for (int i = 0; i < SoundsInARow; ++i) {
            // Every pad after every other, so a pad heard in the wrong place shows.
            const int direction = (i + i / 4) % 4;
            sounds.Play(direction);
            played.push_back(direction);
            // The game always rests between sounds; so does this, shortly.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // Play returns when the last samples are handed over; let them sound.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    const std::vector<Segment> heard = LoudStretches(recording.Stop());

    std::string wrong;
    for (std::size_t i = 0; i < heard.size() && wrong.size() < 600; ++i) {
        const bool inPlace = i < played.size();
        const TestTone& tone = PadTones[inPlace ? played[i] : 0];
        const bool whole = inPlace && std::abs(double(heard[i].frames) - tone.frames) <= LengthTolerance &&
                           std::abs(heard[i].HalfPeriod() - tone.halfPeriodFrames) <= 1.0;
        if (!whole)
            wrong += " sound " + std::to_string(i) + ": " + std::to_string(heard[i].frames) + " frames at frame " +
                     std::to_string(heard[i].startFrame) + ", half period " + std::to_string(heard[i].HalfPeriod()) +
                     ";";
    }
    if (heard.size() != played.size())
        wrong += " heard " + std::to_string(heard.size()) + " sounds for " + std::to_string(played.size()) + ";";
    return wrong;
}

// Runs are repeated until one is clean, up to five, each judged by what the
// machine did meanwhile (WholeRuns.h). A real fault, such as SDL's own buffer
// sizes, breaks several sounds in every run, on a calm machine too.
TEST_P(ThroughServer, TwoHundredSoundsArriveWholeWhileACoreIsBusy) {
    constexpr int Runs = 5;
    testsupport::GameLaunch spin;
    spin.binary = "/bin/sh";
    spin.arguments = {"-c", "while :; do :; done"};
    spin.workingDirectory = folder_.Path();
    const testsupport::GameProcess busyCore(spin);

    ExpectAWholeRun(Runs, folder_.Path(),
                    [&](const std::filesystem::path& file) { return PlayInARow(*server_, file); });
}

INSTANTIATE_TEST_SUITE_P(Servers, ThroughServer, ::testing::ValuesIn(ServerCases), PrintServerCase);

}  // namespace
}  // namespace pellamo::sound::testing
