// The four pad sounds: each direction plays its own WAV file from the working
// directory, with a built-in tone where the file is unusable. A sound holds the
// caller until it has ended, but never much longer than it lasts, whatever the
// sound server does.
#pragma once

#include <chrono>
#include <memory>

namespace pellamo::sound {

class AudioDevice;
class SoundCache;

class PadSounds {
public:
    // How long a sound may keep the caller beyond its own length: first while
    // the device asked for is still opening, then while the device lags.
    static constexpr std::chrono::milliseconds OpenGrace{150};
    static constexpr std::chrono::milliseconds LateEndMargin{100};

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
    // to its end before returning: never later than OpenGrace + its length +
    // LateEndMargin, and silently, for as long as it lasts, where no device is
    // open by then. A pending SDL_QUIT cuts it short.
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
