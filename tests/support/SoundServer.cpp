#include "tests/support/SoundServer.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/FileBytes.h"
#include "tests/support/Polling.h"
#include "toolkit/access/SessionBusAddress.h"

namespace pellamo::testsupport {

using namespace std::chrono_literals;

namespace {

// Starting three daemons on a busy machine can take a few seconds.
constexpr auto StartLimit = 20s;

std::filesystem::path Binary(const char* name) { return std::filesystem::path("/usr/bin") / name; }

std::size_t CountLines(const std::string& text) {
    std::size_t lines = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines += line.empty() ? 0 : 1;
    return lines;
}

// Whether a server listens on the socket: a file left by a killed one does not.
bool Accepts(const std::filesystem::path& socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socketPath.string();
    if (path.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool listening = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return listening;
}

}  // namespace

const char* Name(SoundServerKind kind) { return kind == SoundServerKind::PulseAudio ? "PulseAudio" : "PipeWire"; }

SoundServer::SoundServer(SoundServerKind kind) : kind_(kind), runtime_(root_.Path() / "runtime") {
    for (const char* folder : {"runtime", "home", "logs"}) std::filesystem::create_directories(root_.Path() / folder);
    ::chmod(runtime_.c_str(), 0700);
    if (kind_ == SoundServerKind::PipeWire) {
        // WirePlumber's Bluetooth part asks logind which seat is active and,
        // where no systemd runs (a container, a freshly made root), stops the
        // whole session manager: no sink would ever become the default. The
        // tests need no Bluetooth.
        const auto bluetooth = root_.Path() / "home/.config/wireplumber/bluetooth.lua.d";
        std::filesystem::create_directories(bluetooth);
        std::ofstream(bluetooth / "80-no-bluetooth.lua") << "bluez_monitor.enabled = false\n";

        // PipeWire and WirePlumber look for each other's services on the session bus.
        bus_ = std::make_unique<PrivateSessionBus>(runtime_, ClientEnvironment());
    }
    Start();
}

SoundServer::~SoundServer() {
    Resume();  // a stopped process cannot be reaped cleanly otherwise
    servers_.clear();
    bus_.reset();
}

std::map<std::string, std::string> SoundServer::ClientEnvironment() const {
    const std::filesystem::path home = root_.Path() / "home";
    std::map<std::string, std::string> environment = {
        {"XDG_RUNTIME_DIR", runtime_.string()},
        {"HOME", home.string()},
        {"XDG_CONFIG_HOME", (home / ".config").string()},
        {"XDG_STATE_HOME", (home / ".local/state").string()},
        {"XDG_DATA_HOME", (home / ".local/share").string()},
        {"DBUS_SESSION_BUS_ADDRESS", toolkit::access::NoSessionBusAddress},
    };
    if (kind_ == SoundServerKind::PipeWire)
        environment["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + (runtime_ / "bus").string();
    return environment;
}

void SoundServer::Spawn(const char* binary, std::vector<std::string> arguments) {
    GameLaunch launch;
    launch.binary = Binary(binary);
    launch.arguments = std::move(arguments);
    // On a desktop, RealtimeKit gives the sound server a real-time priority;
    // without it the server, not the game, would drop sound on a busy machine.
    // Only root may grant that here; others run the server as it comes.
    if (::geteuid() == 0) {
        launch.arguments.insert(launch.arguments.begin(), {"--rr", "20", launch.binary.string()});
        launch.binary = Binary("chrt");
    }
    launch.workingDirectory = root_.Path();
    launch.environment = ClientEnvironment();
    launch.stderrFile = root_.Path() / "logs" / (std::string(binary) + "-" + std::to_string(++logCount_) + ".txt");
    servers_.push_back(std::make_unique<GameProcess>(launch));
}

void SoundServer::Start() {
    servers_.clear();
    sinkModules_.clear();
    if (kind_ == SoundServerKind::PulseAudio) {
        // No default script: no hardware, no idle exit, no suspend; anonymous
        // clients, so a game run as another user needs no cookie.
        Spawn("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--log-target=stderr",
                             "-L", "module-native-protocol-unix auth-anonymous=1"});
    } else {
        Spawn("pipewire");
        // After Kill the old socket file is still there; WirePlumber started
        // before the new server listens gives up at once.
        if (!PollUntil([&] { return Accepts(runtime_ / "pipewire-0"); }, StartLimit, 20ms))
            throw std::runtime_error("pipewire did not start; see " + (root_.Path() / "logs").string());
        Spawn("wireplumber");
        // pipewire-pulse looks for its folder and makes it if missing, and
        // fails if pactl, polling below, made it in between: made here first.
        std::filesystem::create_directory(runtime_ / "pulse");
        std::filesystem::permissions(runtime_ / "pulse", std::filesystem::perms::owner_all);
        Spawn("pipewire-pulse");
    }
    if (!PollUntil([&] { return Answers(); }, StartLimit, 50ms)) {
        root_.Keep();
        throw std::runtime_error(std::string(Name(kind_)) + " did not answer; see " + (root_.Path() / "logs").string());
    }
    AddSink(FirstSink);
}

bool SoundServer::Answers() {
    try {
        Control({"info"});
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

void SoundServer::Pause() {
    for (auto& server : servers_) server->Signal(SIGSTOP);
}

void SoundServer::Resume() {
    for (auto& server : servers_) server->Signal(SIGCONT);
}

void SoundServer::Kill() {
    for (auto& server : servers_) server->Kill();
}

void SoundServer::AddSink(const std::string& name) {
    std::string module = Control({"load-module", "module-null-sink", "sink_name=" + name, "rate=44100", "channels=2"});
    while (!module.empty() && module.back() == '\n') module.pop_back();
    sinkModules_[name] = module;
    // WirePlumber may take a moment to see a new sink before it can be the default.
    if (!PollUntil(
            [&] {
                try {
                    Control({"set-default-sink", name});
                    return Control({"get-default-sink"}).find(name) != std::string::npos;
                } catch (const std::runtime_error&) {
                    return false;  // not known to the server yet
                }
            },
            StartLimit, 50ms)) {
        // Say why, from the session manager's own log where there is one.
        std::string said;
        for (const auto& entry : std::filesystem::directory_iterator(root_.Path() / "logs")) {
            if (entry.path().filename().string().rfind("wireplumber", 0) != 0) continue;
            const std::string log = ReadText(entry.path());
            said += log.substr(log.size() > 600 ? log.size() - 600 : 0);
        }
        throw std::runtime_error("the sink " + name + " did not become the default; WirePlumber said: " + said);
    }
}

void SoundServer::RemoveSink(const std::string& name) {
    Control({"unload-module", sinkModules_.at(name)});
    sinkModules_.erase(name);
}

int SoundServer::PlaybackStreamCount() {
    return static_cast<int>(CountLines(Control({"list", "short", "sink-inputs"})));
}

std::string SoundServer::Control(const std::vector<std::string>& arguments) { return RunTool("pactl", arguments); }

void SoundServer::ForceStep(int frames) {
    if (kind_ != SoundServerKind::PipeWire) throw std::logic_error("only PipeWire's graph runs in steps");
    RunTool("pw-metadata", {"-n", "settings", "0", "clock.force-quantum", std::to_string(frames)});
}

std::string SoundServer::RunTool(const char* binary, const std::vector<std::string>& arguments) {
    const std::filesystem::path output = root_.Path() / "logs" / (std::string(binary) + "-out.txt");
    const std::filesystem::path errors = root_.Path() / "logs" / (std::string(binary) + "-err.txt");
    GameLaunch launch;
    launch.binary = Binary(binary);
    launch.arguments = arguments;
    launch.workingDirectory = root_.Path();
    launch.environment = ClientEnvironment();
    launch.stdoutFile = output;
    launch.stderrFile = errors;
    GameProcess tool(launch);
    const auto status = tool.WaitForExit(ShortWait);
    if (!status || !status->exited || status->code != 0) {
        std::string command = binary;
        for (const auto& argument : arguments) command += " " + argument;
        throw std::runtime_error(command + " failed: " + std::string(status ? status->Describe() : "no answer") + ": " +
                                 ReadText(errors));
    }
    std::ifstream in(output);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

MonitorStreams::MonitorStreams(SoundServer& server, const std::string& sink, const std::filesystem::path& output) {
    auto launch = [&](std::vector<std::string> arguments, const std::string& log) {
        GameLaunch settings;
        settings.binary = Binary("pacat");
        settings.arguments = std::move(arguments);
        // A latency well above the game's, so that the server's cycle is the
        // one the game asks for, not one these two would force on it.
        for (const char* option : {"--raw", "--format=s16le", "--rate=44100", "--channels=2", "--latency-msec=50"})
            settings.arguments.push_back(option);
        settings.workingDirectory = server.RuntimeFolder();
        settings.environment = server.ClientEnvironment();
        settings.stderrFile = output.string() + "." + log + ".stderr";
        return settings;
    };
    GameLaunch silence = launch({"--playback", "--device=" + sink}, "silence");
    silence.arguments.push_back("/dev/zero");
    keepRunning_ = std::make_unique<GameProcess>(silence);
    GameLaunch recorder = launch({"--record", "--device=" + sink + ".monitor"}, "record");
    recorder.stdoutFile = output;
    recorder_ = std::make_unique<GameProcess>(recorder);
}

MonitorStreams::~MonitorStreams() { Stop(); }

void MonitorStreams::Stop() {
    if (!recorder_) return;
    // The recorder writes what it has on SIGINT and ends.
    recorder_->Signal(SIGINT);
    recorder_->WaitForExit(ShortWait);
    recorder_.reset();
    keepRunning_.reset();
}

MonitorRecording::MonitorRecording(SoundServer& server, const std::string& sink, const std::filesystem::path& file)
    : file_(file), streams_(server, sink, file) {
    std::error_code error;
    if (!PollUntil([&] { return std::filesystem::file_size(file_, error) > 0; }, LongWait, 10ms))
        throw std::runtime_error("nothing came from the monitor of " + sink);
}

std::vector<std::int16_t> MonitorRecording::Stop() {
    streams_.Stop();
    const Bytes bytes = ReadBytesIfAny(file_).value_or(Bytes{});
    std::vector<std::int16_t> left;
    left.reserve(bytes.size() / 4);
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        left.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    return left;
}

}  // namespace pellamo::testsupport
