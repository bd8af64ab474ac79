#include "sound/PadSounds.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "sound/AudioDevice.h"
#include "sound/SoundCache.h"
#include "sound/WaveDecoding.h"

namespace pellamo::sound {

namespace {

// True when the close box (or anything else) has queued SDL_QUIT. The event
// stays in the queue for the window's loop, and so does every other event.
bool QuitPending() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
    SDL_PumpEvents();
    SDL_Event event;
    return SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
}

// Waits in 1 ms steps until finished() holds; gives up early when the program
// is asked to quit, so that the close box works even during a sound.
template <typename Finished>
void WaitUnlessQuit(Finished finished) {
    while (!finished() && !QuitPending()) SDL_Delay(1);
}

// Without a device the game keeps its pace: wait as long as the sound lasts.
void WaitAsLongAs(const std::vector<std::int16_t>& samples) {
    const Uint64 end = SDL_GetTicks64() + SamplesMilliseconds(samples);
    WaitUnlessQuit([end] { return SDL_GetTicks64() >= end; });
}

}  // namespace

PadSounds::PadSounds() : device_(std::make_unique<AudioDevice>()), cache_(std::make_unique<SoundCache>()) {}

PadSounds::~PadSounds() { CloseDevice(); }

void PadSounds::OpenDevice() {
    if (device_->IsOpen()) return;
    silent_ = !device_->Open();
}

void PadSounds::CloseDevice() {
    silent_ = false;
    device_->Close();
}

void PadSounds::Play(int direction) {
    if (!device_->IsOpen() && !silent_) OpenDevice();
    // Stop first: the cache may replace the samples the device is reading.
    device_->Stop();

    const std::vector<std::int16_t>& samples = cache_->SamplesFor(direction);
    if (!device_->IsOpen()) {
        WaitAsLongAs(samples);
        return;
    }
    device_->Start(samples);
    WaitUnlessQuit([this] { return device_->Finished(); });
    device_->Stop();
}

}  // namespace pellamo::sound
