// A real sound server of a player's desktop, started for one test: PulseAudio
// alone, or PipeWire with its PulseAudio service and WirePlumber. Each runs in
// a private runtime folder with a private session bus and home, and plays into
// a null sink whose monitor the test can record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/GameProcess.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TempFolder.h"

namespace pellamo::testsupport {

enum class SoundServerKind { PulseAudio, PipeWire };

const char* Name(SoundServerKind kind);

class SoundServer {
public:
    // The sink every server starts with, also its default.
    static constexpr const char* FirstSink = "pellamo_sink";

    // Starts the server with FirstSink; throws std::runtime_error, naming the
    // log to read, when it does not answer in time.
    explicit SoundServer(SoundServerKind kind);
    // Stops every process it started and removes its folders.
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    SoundServerKind Kind() const { return kind_; }
    // What a client needs to find this server and nothing of the test runner's:
    // XDG_RUNTIME_DIR, the session bus, a home of its own.
    std::map<std::string, std::string> ClientEnvironment() const;
    const std::filesystem::path& RuntimeFolder() const { return runtime_; }

    // SIGSTOP and SIGCONT to every server process, as a server that stalls.
    void Pause();
    void Resume();
    // SIGKILL to every server process; Start brings them back with FirstSink.
    void Kill();
    void Start();

    // A null sink named name, made the default; or one taken away.
    void AddSink(const std::string& name);
    void RemoveSink(const std::string& name);
    // How many playback streams the server has right now.
    int PlaybackStreamCount();
    // Runs pactl against this server; its standard output, or throws on failure.
    std::string Control(const std::vector<std::string>& arguments);
    // PipeWire only: forces the graph to run in steps of frames (at the
    // graph's own rate), as a Bluetooth headset does; 0 gives the choice back
    // to the graph. Throws on failure.
    void ForceStep(int frames);

private:
    void Spawn(const char* binary, std::vector<std::string> arguments = {});
    // Runs one of the server's command-line tools against it; its standard
    // output, or throws on failure.
    std::string RunTool(const char* binary, const std::vector<std::string>& arguments);
    bool Answers();

    SoundServerKind kind_;
    TempFolder root_{"pellamo-sound-server"};
    std::filesystem::path runtime_;
    std::unique_ptr<PrivateSessionBus> bus_;
    std::vector<std::unique_ptr<GameProcess>> servers_;
    std::map<std::string, std::string> sinkModules_;
    int logCount_ = 0;
};

// The two streams behind listening to a sink's monitor: silence played into
// the sink, which keeps a null sink running (with nothing playing it idles,
// and drops the first moments of a new stream), and pacat recording the
// monitor to output, a file or a FIFO, as raw signed 16-bit stereo frames at
// the game's mixing rate.
class MonitorStreams {
public:
    MonitorStreams(SoundServer& server, const std::string& sink, const std::filesystem::path& output);
    ~MonitorStreams();  // Stop
    // The recorder writes what it has and ends; then the silence stops.
    void Stop();

private:
    std::unique_ptr<GameProcess> keepRunning_;
    std::unique_ptr<GameProcess> recorder_;
};

// The monitor of a sink recorded to a file, from the moment the constructor
// returns (it throws std::runtime_error when nothing comes).
class MonitorRecording {
public:
    MonitorRecording(SoundServer& server, const std::string& sink, const std::filesystem::path& file);
    // Ends the recording and returns the left channel of all it recorded.
    std::vector<std::int16_t> Stop();

private:
    std::filesystem::path file_;
    MonitorStreams streams_;
};

}  // namespace pellamo::testsupport
