#include "sound/AudioDevice.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>

#include <SDL.h>

#include "sound/MixerFormat.h"
#include "sound/PlaybackCursor.h"

namespace pellamo::sound {

// Everything the device thread and SDL's audio thread use. The device thread
// owns a share of it, so that what a thread left behind at exit uses stays alive.
struct AudioDevice::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    // What the window's thread asks for.
    bool wantOpen = false;
    bool closeRequested = false;
    bool quit = false;
    Clock::time_point openRequestedAt{};
    // What the device thread has done.
    bool open = false;
    bool openFailed = false;
    bool failureReported = false;
    bool working = false;
    bool ended = false;

    PlaybackCursor cursor;

    bool OpenPending() const { return wantOpen && !open && !openFailed; }
    bool HasWork() const { return quit || closeRequested || OpenPending(); }
};

namespace {

void SDLCALL Fill(void* cursor, Uint8* stream, int bytes) {
    static_cast<PlaybackCursor*>(cursor)->Fill(stream, static_cast<std::size_t>(bytes));
}

// Starts the audio subsystem and opens the default device; 0, with nothing
// left open, when either fails.
SDL_AudioDeviceID OpenDevice(PlaybackCursor& cursor) {
    // The audio subsystem is ours to start and stop, apart from the window's SDL_Init.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec want{};
    want.freq = MixerRate;
    want.format = MixerSampleFormat;
    want.channels = MixerChannels;
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool pipeWire = driver != nullptr && SDL_strcmp(driver, "pipewire") == 0;
    want.samples = pipeWire ? PipeWireChunkFrames : MixerChunkFrames;
    want.callback = &Fill;
    want.userdata = &cursor;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to the hardware, so the callback always
    // gets the format the sounds were converted to.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    SDL_PauseAudioDevice(id, 0);
    return id;
}

void CloseDevice(SDL_AudioDeviceID id) {
    // Waits for SDL's audio thread to end, so nothing reads a sound afterwards.
    SDL_CloseAudioDevice(id);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

// The SDL calls are made outside the lock, so the window's thread can always ask.
void AudioDevice::Serve(const std::shared_ptr<Shared>& shared) {
    auto& s = *shared;
    SDL_AudioDeviceID id = 0;
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.changed.wait(lock, [&s] { return s.HasWork(); });
        s.working = true;
        if (s.quit || s.closeRequested) {
            s.closeRequested = false;
            // A failed open, before this close was asked for or while it
            // waited, must not keep the next one from trying: the server may
            // be back by then.
            s.openFailed = false;
            const bool quit = s.quit;
            if (id != 0) {
                lock.unlock();
                CloseDevice(id);
                lock.lock();
                id = 0;
            }
            s.open = false;
            if (quit) break;
        } else {
            lock.unlock();
            const SDL_AudioDeviceID opened = OpenDevice(s.cursor);
            lock.lock();
            id = opened;
            s.open = id != 0;
            s.openFailed = id == 0;
            // Once is enough: the game tries again at every round.
            if (s.openFailed && !s.failureReported) {
                s.failureReported = true;
                std::fprintf(stderr, "Pellamo: no sound, the game plays on silently: %s\n", SDL_GetError());
            }
        }
        s.working = false;
        s.changed.notify_all();
    }
    s.working = false;
    s.ended = true;
    s.changed.notify_all();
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
    if (shared_->wantOpen || shared_->quit) return;
    shared_->wantOpen = true;
    shared_->openRequestedAt = Clock::now();
    shared_->changed.notify_all();
}

void AudioDevice::RequestClose() {
    Stop();
    const std::lock_guard lock(shared_->mutex);
    if (!shared_->wantOpen) return;
    shared_->wantOpen = false;
    shared_->closeRequested = true;
    shared_->changed.notify_all();
}

bool AudioDevice::WaitForOpen(Clock::duration grace) {
    std::unique_lock lock(shared_->mutex);
    Shared& s = *shared_;
    s.changed.wait_until(lock, s.openRequestedAt + grace, [&s] { return !s.working && !s.HasWork(); });
    return s.open && !s.working && !s.HasWork();
}

void AudioDevice::Start(const std::vector<std::int16_t>& samples) { shared_->cursor.Start(samples); }

void AudioDevice::Stop() { shared_->cursor.Stop(); }

bool AudioDevice::Finished() const { return shared_->cursor.Finished(); }

bool AudioDevice::Shutdown(Clock::time_point deadline) {
    Stop();
    std::unique_lock lock(shared_->mutex);
    if (thread_ == nullptr) return !leftBehind_;
    shared_->quit = true;
    shared_->changed.notify_all();
    const bool ended = shared_->changed.wait_until(lock, deadline, [this] { return shared_->ended; });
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
