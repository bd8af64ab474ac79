// For the benchmarks: sees every buffer the sound room hands to SDL, right
// after the room's callback has filled it, on SDL's audio thread. It sits
// between the room and SDL (the program is linked with
// -Wl,--wrap=SDL_OpenAudioDevice), so the room itself has no hook for it.
#pragma once

namespace pellamo::sound::testing {

using OutputWatcher = void (*)(const void* samples, int bytes, void* context);

// Watches the device the room opens, now or later, until replaced; nullptr
// stops watching.
void WatchAudioOutput(OutputWatcher watcher, void* context);

}  // namespace pellamo::sound::testing
