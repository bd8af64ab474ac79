/*
 * Wraps SDL_OpenAudioDevice at link time so that benchmarks can see the audio buffers as they are
 * filled. The wrapper swaps the caller's callback for FillAndWatch, which runs the original and
 * then the current watcher. Both sides meet in the one global tap, whose watcher WatchAudioOutput
 * changes under the device lock.
 */
#include "sound/testing/AudioOutputTap.h"

#include <SDL.h>

namespace pellamo::sound::testing {
namespace {

// One device at a time, as the room opens it.
struct Tap {
    SDL_AudioCallback fill = nullptr;
    void* fillContext = nullptr;
    OutputWatcher watcher = nullptr;
    void* watcherContext = nullptr;
    // Zero until an open succeeds; until then WatchAudioOutput has no audio thread to lock out.
    SDL_AudioDeviceID device = 0;
};
Tap tap;

void SDLCALL FillAndWatch(void* context, Uint8* stream, int bytes) {
    auto& state = *static_cast<Tap*>(context);
    state.fill(state.fillContext, stream, bytes);
    if (state.watcher != nullptr) state.watcher(stream, bytes, state.watcherContext);
}

}  // namespace

void WatchAudioOutput(OutputWatcher watcher, void* context) {
    // The audio thread reads the pair only with the device unlocked.
    const SDL_AudioDeviceID device = tap.device;
    // SDL holds this lock while it runs the callback, so a watcher is never called with another
    // watcher's context.
    if (device != 0) SDL_LockAudioDevice(device);
    tap.watcher = watcher;
    tap.watcherContext = context;
    if (device != 0) SDL_UnlockAudioDevice(device);
}

}  // namespace pellamo::sound::testing

extern "C" SDL_AudioDeviceID __real_SDL_OpenAudioDevice(const char* device, int isCapture, const SDL_AudioSpec* desired,
                                                        SDL_AudioSpec* obtained, int allowedChanges);

extern "C" SDL_AudioDeviceID __wrap_SDL_OpenAudioDevice(const char* device, int isCapture, const SDL_AudioSpec* desired,
                                                        SDL_AudioSpec* obtained, int allowedChanges) {
    using pellamo::sound::testing::tap;
    // Without a callback there is nothing to forward to, so the call passes through unchanged.
    if (desired == nullptr || desired->callback == nullptr) {
        return __real_SDL_OpenAudioDevice(device, isCapture, desired, obtained, allowedChanges);
    }
    SDL_AudioSpec tapped = *desired;
    tap.fill = desired->callback;
    tap.fillContext = desired->userdata;
    tapped.callback = &pellamo::sound::testing::FillAndWatch;
    tapped.userdata = &tap;
    tap.device = __real_SDL_OpenAudioDevice(device, isCapture, &tapped, obtained, allowedChanges);
    return tap.device;
}
