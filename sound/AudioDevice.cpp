#include "sound/AudioDevice.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>

#include <SDL.h>

#include "sound/DeviceState.h"
#include "sound/GraphStep.h"
#include "sound/MixerFormat.h"
#include "sound/PlaybackCursor.h"

namespace pellamo::sound {

namespace {

// What SDL's audio thread uses: the sound it copies out, and when it was
// called, which tells the step of PipeWire's graph.
struct Feed {
    PlaybackCursor cursor;
    CallbackCadence cadence;
};

// Long enough for the first callbacks to come at PipeWire's longest step. The
// game does not wait for this: a sound waits for an open only within its grace.
constexpr auto StepWatchLimit = std::chrono::milliseconds(400);

void SDLCALL Fill(void* feed, Uint8* stream, int bytes) {
    auto& fed = *static_cast<Feed*>(feed);
    fed.cadence.Note();
    fed.cursor.Fill(stream, static_cast<std::size_t>(bytes));
}

// Opens the default device with a buffer of frames and starts it; 0 when it
// cannot be opened.
SDL_AudioDeviceID OpenStream(Feed& feed, int frames) {
    SDL_AudioSpec want{};
    want.freq = MixerRate;
    want.format = MixerSampleFormat;
    want.channels = MixerChannels;
    want.samples = static_cast<Uint16>(frames);
    want.callback = &Fill;
    want.userdata = &feed;
    SDL_AudioSpec have{};
    feed.cadence.Restart();
    // No allowed changes: SDL converts to the hardware, so the callback always
    // gets the format the sounds were converted to.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id != 0) SDL_PauseAudioDevice(id, 0);
    return id;
}

struct OpenedDevice {
    SDL_AudioDeviceID id = 0;
    bool pipeWire = false;
    int frames = 0;
};

// Starts the audio subsystem and opens the default device; no device, with
// nothing left open, when either fails.
OpenedDevice OpenDevice(Feed& feed, int pipeWireFrames) {
    // The audio subsystem is ours to start and stop, apart from the window's SDL_Init.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return {};
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool pipeWire = driver != nullptr && SDL_strcmp(driver, "pipewire") == 0;
    const int frames = pipeWire ? pipeWireFrames : MixerChunkFrames;
    const SDL_AudioDeviceID id = OpenStream(feed, frames);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return {};
    }
    return {id, pipeWire, frames};
}

void CloseDevice(SDL_AudioDeviceID id) {
    // Waits for SDL's audio thread to end, so nothing reads a sound afterwards.
    SDL_CloseAudioDevice(id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Waits, the lock released only for the waits, until the first callbacks tell
// what buffer the graph's step needs; nothing when interrupted() comes first or
// they do not tell within StepWatchLimit, or at all.
template <typename Interrupted>
std::optional<int> WatchStep(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                             const CallbackCadence& cadence, int frames, Interrupted interrupted) {
    const auto deadline = AudioDevice::Clock::now() + StepWatchLimit;
    for (;;) {
        const std::vector<CallbackCadence::Clock::duration> intervals = cadence.Intervals();
        if (const std::optional<int> needed = FramesForStep(intervals, frames)) return needed;
        if (intervals.size() + 1 >= CallbackCadence::Kept) return std::nullopt;
        const auto next = std::min(deadline, AudioDevice::Clock::now() + std::chrono::milliseconds(2));
        if (changed.wait_until(lock, next, interrupted) || AudioDevice::Clock::now() >= deadline) return std::nullopt;
    }
}

}  // namespace

// Everything the device thread and SDL's audio thread use. The device thread
// owns a share of it, so that what a thread left behind at exit uses stays alive.
struct AudioDevice::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    DeviceState state;
    // When the open that WaitForOpen waits for was asked for.
    Clock::time_point openAskedAt{};
    // The buffer SDL's PipeWire driver gets: the least one, or the one the
    // graph's step needed at an earlier open. Only the device thread uses it.
    int pipeWireFrames = PipeWireChunkFrames;

    Feed feed;
};

// The SDL calls are made outside the lock, so the window's thread can always ask.
void AudioDevice::Serve(const std::shared_ptr<Shared>& shared) {
    using Step = DeviceState::Step;
    auto& s = *shared;
    SDL_AudioDeviceID id = 0;
    bool failureReported = false;
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.changed.wait(lock, [&s] { return s.state.Next() != Step::Wait; });
        const Step step = s.state.Next();
        if (step == Step::End) break;
        if (step == Step::Close) {
            s.state.Closing();
            if (id != 0) {
                lock.unlock();
                CloseDevice(id);
                lock.lock();
                id = 0;
            }
            s.state.Closed();
        } else {
            s.state.Opening();
            id = OpenFittingStep(s, lock);
            s.state.Opened(id != 0);
            // Once is enough: the game tries again at every round.
            if (id == 0 && !failureReported) {
                failureReported = true;
                std::fprintf(stderr, "Pellamo: no sound, the game plays on silently: %s\n", SDL_GetError());
            }
        }
        s.changed.notify_all();
    }
    s.state.Ended();
    s.changed.notify_all();
}

// Called and returning with the lock held; SDL is called without it. The
// sound waits meanwhile (within its grace): a note played into a buffer
// shorter than the step would come out in pieces.
Uint32 AudioDevice::OpenFittingStep(Shared& s, std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    OpenedDevice opened = OpenDevice(s.feed, s.pipeWireFrames);
    lock.lock();
    if (opened.id == 0 || !opened.pipeWire) return opened.id;
    const std::optional<int> needed =
        WatchStep(lock, s.changed, s.feed.cadence, opened.frames, [&s] { return s.state.OpenOverruled(); });
    if (!needed || *needed <= opened.frames) return opened.id;
    // Only this device's stream: the audio subsystem, and SDL's connection
    // to PipeWire with it, stay up.
    lock.unlock();
    SDL_CloseAudioDevice(opened.id);
    const SDL_AudioDeviceID reopened = OpenStream(s.feed, *needed);
    if (reopened == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    lock.lock();
    s.pipeWireFrames = *needed;
    return reopened;
}

int SDLCALL AudioDevice::RunThread(void* share) {
    const std::unique_ptr<std::shared_ptr<Shared>> shared(static_cast<std::shared_ptr<Shared>*>(share));
    Serve(*shared);
    return 0;
}

AudioDevice::AudioDevice() : shared_(std::make_shared<Shared>()) {
    auto share = std::make_unique<std::shared_ptr<Shared>>(shared_);
    thread_ = SDL_CreateThread(&RunThread, "pellamo-sound", share.get());
    if (thread_ != nullptr) share.release();
}

AudioDevice::~AudioDevice() { Shutdown(Clock::now() + ShutdownLimit); }

void AudioDevice::RequestOpen() {
    const std::lock_guard lock(shared_->mutex);
    if (!shared_->state.AskOpen()) return;
    shared_->openAskedAt = Clock::now();
    shared_->changed.notify_all();
}

void AudioDevice::RequestClose() {
    Stop();
    const std::lock_guard lock(shared_->mutex);
    if (shared_->state.AskClose()) shared_->changed.notify_all();
}

bool AudioDevice::WaitForOpen(Clock::duration grace) {
    std::unique_lock lock(shared_->mutex);
    const DeviceState& state = shared_->state;
    shared_->changed.wait_until(lock, shared_->openAskedAt + grace, [&state] { return state.Settled(); });
    return state.Ready();
}

void AudioDevice::Start(const std::vector<std::int16_t>& samples) { shared_->feed.cursor.Start(samples); }

void AudioDevice::Stop() { shared_->feed.cursor.Stop(); }

bool AudioDevice::Finished() const { return shared_->feed.cursor.Finished(); }

bool AudioDevice::Shutdown(Clock::time_point deadline) {
    Stop();
    std::unique_lock lock(shared_->mutex);
    if (thread_ == nullptr) return !leftBehind_;
    shared_->state.AskEnd();
    shared_->changed.notify_all();
    const bool ended = shared_->changed.wait_until(lock, deadline, [this] { return shared_->state.HasEnded(); });
    lock.unlock();
    if (ended) {
        SDL_WaitThread(thread_, nullptr);
    } else {
        SDL_DetachThread(thread_);
        leftBehind_ = true;
    }
    thread_ = nullptr;
    return ended;
}

}  // namespace pellamo::sound
