#include "sound/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "sound/MixerFormat.h"

namespace pellamo::sound {

namespace {

// Holds the device's callback off while the sound it reads is swapped.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID id) : id_(id) {
        if (id_ != 0) SDL_LockAudioDevice(id_);
    }
    ~DeviceLock() {
        if (id_ != 0) SDL_UnlockAudioDevice(id_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID id_;
};

}  // namespace

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open() {
    if (IsOpen()) return true;
    // The audio subsystem is ours to start and stop, apart from the window's SDL_Init.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = MixerRate;
    want.format = MixerSampleFormat;
    want.channels = MixerChannels;
    want.samples = MixerChunkFrames;
    want.callback = &AudioDevice::Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to the hardware, so the callback always
    // gets the format the sounds were converted to.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id_ == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(id_, 0);
    return true;
}

void AudioDevice::Close() {
    if (!IsOpen()) return;
    // Waits for the audio thread to end, so nothing reads the sound afterwards.
    SDL_CloseAudioDevice(id_);
    id_ = 0;
    playing_ = nullptr;
    finished_.store(true);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::Start(const std::vector<std::int16_t>& samples) {
    const DeviceLock lock(id_);
    playing_ = reinterpret_cast<const std::uint8_t*>(samples.data());
    playingBytes_ = samples.size() * sizeof(std::int16_t);
    position_ = 0;
    finished_.store(playingBytes_ == 0);
}

void AudioDevice::Stop() {
    const DeviceLock lock(id_);
    playing_ = nullptr;
    finished_.store(true);
}

void SDLCALL AudioDevice::Fill(void* self, Uint8* stream, int bytes) {
    auto& device = *static_cast<AudioDevice*>(self);
    const std::size_t length = static_cast<std::size_t>(bytes);
    std::size_t copied = 0;
    if (device.playing_ != nullptr) {
        copied = std::min(length, device.playingBytes_ - device.position_);
        std::memcpy(stream, device.playing_ + device.position_, copied);
        device.position_ += copied;
        if (device.position_ == device.playingBytes_) {
            device.playing_ = nullptr;
            device.finished_.store(true);
        }
    }
    // Signed 16-bit silence is all zeros.
    std::memset(stream + copied, 0, length - copied);
}

}  // namespace pellamo::sound
