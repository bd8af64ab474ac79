// The four pad sounds: each direction plays its own WAV file from the working
// directory, synchronously, with a built-in tone where the file is unusable.
#pragma once

#include <memory>

namespace pellamo::sound {

// "1.wav" for Up (0) ... "4.wav" for Left (3); "" for any other number, which
// therefore sounds the fallback tone.
const char* SoundFileName(int direction);

class AudioDevice;
class SoundCache;

class PadSounds {
public:
    PadSounds();   // opens nothing yet
    ~PadSounds();  // closes the device if open
    PadSounds(const PadSounds&) = delete;
    PadSounds& operator=(const PadSounds&) = delete;

    // Opens the audio device now; a no-op while it is open. When no device can
    // be opened the object goes on in silent mode.
    void OpenDevice();
    // Stops and closes the device, since an open SDL audio device wakes the CPU
    // every period; the next Play or OpenDevice opens it again.
    void CloseDevice();
    // Stops any sound, then plays the direction's file (or the fallback tone)
    // to its end before returning. A pending SDL_QUIT cuts it short.
    void Play(int direction);

private:
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<SoundCache> cache_;
    bool silent_ = false;
};

}  // namespace pellamo::sound
