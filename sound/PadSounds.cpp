#include "sound/PadSounds.h"

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "sound/AudioDevice.h"
#include "sound/SoundCache.h"
#include "sound/SoundLibrarySetup.h"
#include "sound/WaveDecoding.h"

namespace pellamo::sound {

namespace {

using Clock = AudioDevice::Clock;

// The part of MostOverrun a sound may wait for the device to open, counted
// from when the device was asked for; the rest is for a device that then lags
// by up to a step of PipeWire's graph (43 ms at a Bluetooth headset's 2048
// frames) before it takes the sound's last samples.
constexpr auto OpenGrace = std::chrono::milliseconds(150);
static_assert(OpenGrace < PadSounds::MostOverrun);

// Waits in 1 ms steps until finished() or endEarly() holds, or the deadline
// has passed.
template <typename Finished>
void WaitUntil(Clock::time_point deadline, const std::function<bool()>& endEarly, Finished finished) {
    while (!finished() && Clock::now() < deadline && !(endEarly && endEarly())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

Clock::duration Length(const std::vector<std::int16_t>& samples) {
    return std::chrono::milliseconds(SamplesMilliseconds(samples));
}

}  // namespace

PadSounds::PadSounds() : cache_(std::make_unique<SoundCache>()) {
    // Before the device's thread starts, since it changes the environment.
    SetUpSoundLibraries();
    device_ = std::make_unique<AudioDevice>();
}

PadSounds::~PadSounds() { static_cast<void>(Shutdown()); }

void PadSounds::OpenDevice() { device_->RequestOpen(); }

void PadSounds::CloseDevice() { device_->RequestClose(); }

void PadSounds::Play(int direction, const std::function<bool()>& endEarly) {
    const Clock::time_point called = Clock::now();
    OpenDevice();
    // Stop first: the cache may replace the samples the device is reading.
    device_->Stop();

    const std::vector<std::int16_t>& samples = cache_->SamplesFor(direction);
    const Clock::time_point latest = called + Length(samples) + MostOverrun;
    if (!device_->WaitForOpen(OpenGrace)) {
        // Without a device the game keeps its pace: wait as long as the sound lasts.
        WaitUntil(std::min(latest, Clock::now() + Length(samples)), endEarly, [] { return false; });
        return;
    }
    device_->Start(samples);
    // A device that stops asking for samples (a stalled or vanished server)
    // holds the game no longer than the sound would have, and MostOverrun.
    WaitUntil(latest, endEarly, [this] { return device_->Finished(); });
    device_->Stop();
}

bool PadSounds::Shutdown() { return device_->Shutdown(Clock::now() + AudioDevice::ShutdownLimit); }

}  // namespace pellamo::sound
