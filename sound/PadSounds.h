// The four pad sounds: each direction plays its own WAV file from the working
// directory, with a built-in tone where the file is unusable. A sound holds the
// caller until it has ended, but never longer than it lasts and MostOverrun,
// whatever the sound server does.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace pellamo::sound {

class AudioDevice;
class SoundCache;

class PadSounds {
public:
    // The most a sound may keep the caller beyond its own length, counted from
    // the call: waiting for the device to open, then for a device that lags.
    static constexpr std::chrono::milliseconds MostOverrun{200};

    PadSounds();  // opens nothing yet
    // Shutdown, its answer dropped: a program that shuts SDL down afterwards
    // asks Shutdown itself first.
    ~PadSounds();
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
    // is open soon enough. endEarly, where given, is asked every millisecond
    // of the wait; once it answers true the sound stops and Play returns. The
    // window asks there whether the player has quit: the sound room never
    // touches SDL's event queue.
    void Play(int direction, const std::function<bool()>& endEarly = {});
    // Closes the device for good, waiting a moment at most. The answer is
    // whether SDL may be shut down now. It is false when the sound server still
    // holds the device's thread: the thread is then left behind, owning what it
    // uses, and shutting SDL down (SDL_Quit) would wait for that same server,
    // so the process must end without it (std::_Exit; records are saved the
    // moment they change). Only the first call can answer false.
    [[nodiscard]] bool Shutdown();

private:
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<SoundCache> cache_;
};

}  // namespace pellamo::sound
