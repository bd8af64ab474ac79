// The four pad sounds: each direction plays its own WAV file from the working
// directory, with a built-in tone where the file is unusable. A sound holds the
// caller until it has ended, but never longer than it lasts and MostOverrun,
// whatever the sound server does.
#pragma once

#include <chrono>
#include <memory>

namespace pellamo::sound {

class AudioDevice;
class SoundCache;

class PadSounds {
public:
    // The most a sound may keep the caller beyond its own length, counted from
    // the call: waiting for the device to open, then for a device that lags.
    static constexpr std::chrono::milliseconds MostOverrun{200};

    PadSounds();   // opens nothing yet
    ~PadSounds();  // Shutdown
    PadSounds(const PadSounds&) = delete;
    PadSounds& operator=(const PadSounds&) = delete;

    // Asks for the audio device and returns at once; a no-op while it is open
    // or opening. When no device can be opened the sounds go on in silent mode
    // until CloseDevice.
    void OpenDevice();
    // Asks for the device to be closed, since an open SDL audio device wakes
    // the CPU every period, and returns at once; the next Play or OpenDevice
    // opens it again.
    void CloseDevice();
    // Stops any sound, then plays the direction's file (or the fallback tone)
    // to its end before returning: never later than its length + MostOverrun
    // after the call, and silently, for as long as it lasts, where no device
    // is open soon enough. A pending SDL_QUIT cuts it short.
    void Play(int direction);
    // Closes the device for good, waiting a moment at most; false when the
    // sound server holds the audio thread, in which case the process must end
    // without shutting SDL's audio down.
    bool Shutdown();

private:
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<SoundCache> cache_;
};

}  // namespace pellamo::sound
