// The SDL audio device the pad sounds play on: one sound at a time, handed
// to SDL buffer by buffer from our own callback.
#pragma once

#include <SDL_audio.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pellamo::sound {

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Starts the audio subsystem and opens the default device in the format
    // of MixerFormat.h, SDL converting for it where the hardware differs.
    // False, with nothing left open, when that fails.
    bool Open();
    // Closes the device and stops the audio subsystem; a no-op when closed.
    void Close();
    bool IsOpen() const { return id_ != 0; }

    // Plays samples (in the device format) from their start, replacing any
    // sound playing. They must outlive the sound: until Finished(), Stop() or Close().
    void Start(const std::vector<std::int16_t>& samples);
    // Drops the sound playing, if any; the device goes on with silence.
    void Stop();
    // True once the last sample of the sound has been handed to the device,
    // or when nothing was started.
    bool Finished() const { return finished_.load(); }

private:
    static void SDLCALL Fill(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID id_ = 0;
    // Read by the audio thread; changed only under SDL_LockAudioDevice while open.
    const std::uint8_t* playing_ = nullptr;
    std::size_t playingBytes_ = 0;
    std::size_t position_ = 0;
    std::atomic<bool> finished_{true};
};

}  // namespace pellamo::sound
