#include "sound/AudioDevice.h"

#include <algorithm>
#include <atomic>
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

// Once DrainedBuffers buffers without sound have been asked for since the last
// that held some, and DrainedBufferTimes buffers' time has passed, the graph
// has played that sound. SDL 2.26's driver asks for a buffer as the graph
// takes the one before; SDL 2.32's asks far ahead: at steps of 4,096 frames
// the end of a round's last note was still to play after three buffers' time,
// and came whole after eight.
constexpr int DrainedBuffers = 2;
constexpr int DrainedBufferTimes = 8;
// PipeWire 1.4 takes a whole step's worth of a short buffer at once, in a
// burst of callbacks, and plays it over the step and the next ones: at steps
// of 8,192 frames a note was still to play most of a second after the last
// callback that held it, and a device closed sooner cut it and left the next
// one opened silent for as long. A close on PipeWire waits at least this long.
constexpr auto PipeWireDrainFloor = std::chrono::milliseconds(1500);

using FeedClock = CallbackCadence::Clock;

FeedClock::duration BufferTime(int frames) {
    return std::chrono::duration_cast<FeedClock::duration>(std::chrono::duration<double>(double(frames) / MixerRate));
}

// What SDL's audio thread uses: the sound it copies out, when it was called,
// which tells the step of PipeWire's graph, and whether the graph still holds
// sound that closing the device would cut.
struct Feed {
    PlaybackCursor cursor;
    CallbackCadence cadence;
    std::atomic<int> quietBuffers{DrainedBuffers};
    std::atomic<FeedClock::rep> lastSoundAt{0};

    // The graph has played all sound handed to it, with a buffer of frames,
    // once it has been quiet for at least `floor`.
    bool Drained(int frames, FeedClock::duration floor = {}) const {
        if (quietBuffers.load() < DrainedBuffers) return false;
        const FeedClock::duration since = FeedClock::now().time_since_epoch() - FeedClock::duration(lastSoundAt.load());
        return since >= std::max<FeedClock::duration>(DrainedBufferTimes * BufferTime(frames), floor);
    }
};

// How often the device's thread looks at the callbacks' pace while the device
// is open on PipeWire; a step that grew is seen within a step and this.
constexpr auto StepWatchInterval = std::chrono::milliseconds(5);

void SDLCALL Fill(void* feed, Uint8* stream, int bytes) {
    auto& fed = *static_cast<Feed*>(feed);
    fed.cadence.Note();
    if (fed.cursor.Fill(stream, static_cast<std::size_t>(bytes))) {
        fed.quietBuffers.store(0, std::memory_order_relaxed);
        fed.lastSoundAt.store(FeedClock::now().time_since_epoch().count(), std::memory_order_relaxed);
    } else if (fed.quietBuffers.load(std::memory_order_relaxed) < DrainedBuffers) {
        fed.quietBuffers.fetch_add(1, std::memory_order_relaxed);
    }
}

// The longest a close waits for the graph to play what it was handed: a
// buffer more than Drained asks for, and a little more for a server that
// wakes late.
std::chrono::milliseconds DrainLimit(int frames, std::chrono::milliseconds floor) {
    return std::max(std::chrono::milliseconds(50 + 1000 * (DrainedBufferTimes + 1) * frames / MixerRate),
                    floor + std::chrono::milliseconds(100));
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
    // Nothing of an earlier device is left to play.
    feed.quietBuffers.store(DrainedBuffers);
    feed.lastSoundAt.store(0);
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
    // The device open now, on SDL's PipeWire driver or not.
    bool onPipeWire = false;
    StepWatch watch;
    // A sound waits for these (within its grace): the step not yet told since
    // the open, or a buffer about to grow, would break it.
    bool stepTold = true;
    bool regrowing = false;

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
        const auto asked = [&s] { return s.state.Next() != Step::Wait; };
        if (id != 0 && s.onPipeWire) {
            if (!s.changed.wait_for(lock, StepWatchInterval, asked)) {
                id = FollowStep(s, lock, id);
                continue;
            }
        } else {
            s.changed.wait(lock, asked);
        }
        const Step step = s.state.Next();
        if (step == Step::End) break;
        if (step == Step::Close) {
            s.state.Closing();
            if (id != 0) {
                // A device that went on calling back is still heard.
                const long callbacksBefore = s.feed.cadence.Count();
                AwaitDrain(s, lock);
                if (s.feed.cadence.Count() > callbacksBefore && s.state.KeptOpen()) {
                    s.changed.notify_all();
                    continue;
                }
                lock.unlock();
                CloseDevice(id);
                lock.lock();
                id = 0;
            }
            s.onPipeWire = false;
            s.state.Closed();
        } else {
            s.state.Opening();
            lock.unlock();
            const OpenedDevice opened = OpenDevice(s.feed, s.pipeWireFrames);
            lock.lock();
            id = opened.id;
            s.onPipeWire = opened.pipeWire;
            s.watch.Begin(opened.frames);
            s.stepTold = !opened.pipeWire;
            s.regrowing = false;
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
// buffer grows only between sounds, once the last one has been played: a
// closed device drops what it still holds. A sound that starts meanwhile
// waits for the new device (within its grace) and is then played whole.
SDL_AudioDeviceID AudioDevice::FollowStep(Shared& s, std::unique_lock<std::mutex>& lock, SDL_AudioDeviceID id) {
    if (const std::optional<int> needed = s.watch.Outgrown(s.feed.cadence)) {
        s.pipeWireFrames = std::max(s.pipeWireFrames, *needed);
        s.regrowing = true;
    }
    const bool told = s.watch.Told() || s.regrowing;
    if (told != s.stepTold) {
        s.stepTold = told;
        s.changed.notify_all();
    }
    // The buffer open now sets the pace: a sound that waits for the new one lets
    // the old one drain meanwhile.
    if (!s.regrowing || !s.feed.Drained(s.watch.Frames())) return id;
    lock.unlock();
    // Once paused, SDL calls back no more, so no sound is taken out of the
    // cursor that the closed device would then drop.
    SDL_PauseAudioDevice(id, 1);
    if (!s.feed.Drained(s.watch.Frames())) {
        SDL_PauseAudioDevice(id, 0);
        lock.lock();
        return id;
    }
    SDL_CloseAudioDevice(id);
    const SDL_AudioDeviceID reopened = OpenStream(s.feed, s.pipeWireFrames);
    if (reopened == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    lock.lock();
    s.watch.Begin(s.pipeWireFrames);
    s.regrowing = false;
    if (reopened == 0) {
        s.onPipeWire = false;
        s.state.Opened(false);
    }
    s.changed.notify_all();
    return reopened;
}

// Called and returning with the lock held. Waits, polling, for the graph to
// play the last sound handed to it, since closing the device drops what the
// graph still holds: at PipeWire's longest steps, the end of a round's last
// note. No longer than DrainLimit, and no longer once the device is wanted
// open again or the thread is to end: a new round's first note matters more
// than the end of the last round's.
void AudioDevice::AwaitDrain(Shared& s, std::unique_lock<std::mutex>& lock) {
    const int frames = s.onPipeWire ? s.pipeWireFrames : MixerChunkFrames;
    const auto floor = s.onPipeWire ? PipeWireDrainFloor : std::chrono::milliseconds(0);
    const auto deadline = Clock::now() + DrainLimit(frames, floor);
    while (!s.feed.Drained(frames, floor) && !s.state.CloseOverruled() && Clock::now() < deadline) {
        s.changed.wait_for(lock, StepWatchInterval);
    }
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
    const Clock::time_point called = Clock::now();
    std::unique_lock lock(shared_->mutex);
    const Shared& s = *shared_;
    shared_->changed.wait_until(lock, s.openAskedAt + grace, [&s] { return s.state.Settled(); });
    if (!s.state.Ready()) return false;
    // An open device whose buffer may not cover the step yet: the sound is
    // held back a little rather than heard in pieces.
    shared_->changed.wait_until(lock, called + grace,
                                [&s] { return !s.state.Ready() || (s.stepTold && !s.regrowing); });
    return s.state.Ready();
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
