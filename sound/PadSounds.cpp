#include "PadSounds.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <vector>

#include "FallbackTone.h"
#include "MixerFormat.h"
#include "SoundFile.h"
#include "WaveDecoding.h"

namespace pellamo::sound {

namespace {

// Pad sounds never overlap, so one mixer channel is enough.
constexpr int PadChannel = 0;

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

Mix_Chunk* LoadFallbackChunk() {
    const std::vector<std::int16_t>& tone = FallbackTone();
    // SDL_mixer only reads the samples; its API merely lacks the const.
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(tone.data()));
    return Mix_QuickLoad_RAW(bytes, static_cast<Uint32>(tone.size() * sizeof(std::int16_t)));
}

// Without a device the game keeps its pace: wait as long as the sound lasts.
void WaitAsLongAs(const std::vector<std::uint8_t>& file) {
    const std::uint32_t milliseconds = WaveMilliseconds(file).value_or(FallbackToneMilliseconds);
    const Uint64 end = SDL_GetTicks64() + milliseconds;
    WaitUnlessQuit([end] { return SDL_GetTicks64() >= end; });
}

}  // namespace

PadSounds::PadSounds() = default;

PadSounds::~PadSounds() { CloseDevice(); }

void PadSounds::OpenDevice() {
    if (deviceOpen_) return;
    // The audio subsystem is ours to start and stop, apart from the window's SDL_Init.
    silent_ = SDL_InitSubSystem(SDL_INIT_AUDIO) != 0;
    if (silent_) return;
    if (Mix_OpenAudioDevice(MixerRate, MixerSampleFormat, MixerChannels, MixerChunkFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        silent_ = true;
        return;
    }
    Mix_AllocateChannels(1);
    deviceOpen_ = true;
}

void PadSounds::CloseDevice() {
    silent_ = false;
    if (!deviceOpen_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceOpen_ = false;
}

void PadSounds::Play(int direction) {
    if (!deviceOpen_ && !silent_) OpenDevice();
    if (deviceOpen_) Mix_HaltChannel(-1);

    // Read afresh each time: the player may swap the files while the game runs.
    const std::vector<std::uint8_t> file = ReadSoundFile(SoundFileName(direction));
    if (!deviceOpen_) {
        WaitAsLongAs(file);
        return;
    }

    Mix_Chunk* chunk = DecodeWaveForMixer(file);
    if (chunk == nullptr) chunk = LoadFallbackChunk();
    if (chunk == nullptr) return;
    if (Mix_PlayChannel(PadChannel, chunk, 0) == PadChannel) {
        WaitUnlessQuit([] { return Mix_Playing(PadChannel) == 0; });
    }
    Mix_HaltChannel(PadChannel);
    Mix_FreeChunk(chunk);
}

bool PadSounds::Silent() const { return silent_; }

}  // namespace pellamo::sound
