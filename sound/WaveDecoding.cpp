#include "sound/WaveDecoding.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include <SDL.h>

#include "sound/MixerFormat.h"
#include "sound/WaveShape.h"

namespace pellamo::sound {

namespace {

// A memory reader over the file's bytes, which ReadWaveShape has already
// found to be RIFF/WAVE. SDL's default plays a truncated data chunk up to
// where it breaks off; a damaged file should sound the fallback tone instead,
// so refuse truncation.
SDL_RWops* OpenWave(const std::vector<std::uint8_t>& bytes) {
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

struct FreeWav {
    void operator()(Uint8* samples) const { SDL_FreeWAV(samples); }
};

constexpr std::size_t DeviceFrameSamples = MixerChannels;

// Resamples and remixes whole frames of the file's layout into the device
// format, in one pass over the whole sound (SDL_AudioStream would drop the
// resampler's tail on flush).
std::optional<std::vector<std::int16_t>> ConvertToDeviceFormat(const SDL_AudioSpec& layout, const Uint8* samples,
                                                               Uint32 length) {
    const Uint32 frameBytes = Uint32(SDL_AUDIO_BITSIZE(layout.format) / 8) * layout.channels;
    if (frameBytes == 0 || layout.freq <= 0) return std::nullopt;
    length -= length % frameBytes;
    if (length == 0) return std::nullopt;

    SDL_AudioCVT conversion{};
    if (SDL_BuildAudioCVT(&conversion, layout.format, layout.channels, layout.freq, MixerSampleFormat, MixerChannels,
                          MixerRate) < 0) {
        return std::nullopt;
    }
    // SDL converts in place in a buffer len_mult times the input; the
    // samples' own vector serves as that buffer.
    const std::uint64_t workBytes = std::uint64_t(length) * std::uint64_t(std::max(conversion.len_mult, 1));
    if (workBytes > MaxConversionBytes) return std::nullopt;
    std::vector<std::int16_t> converted((workBytes + sizeof(std::int16_t) - 1) / sizeof(std::int16_t));
    std::memcpy(converted.data(), samples, length);
    conversion.buf = reinterpret_cast<Uint8*>(converted.data());
    conversion.len = static_cast<int>(length);
    int convertedBytes = conversion.len;
    if (conversion.needed) {
        if (SDL_ConvertAudio(&conversion) != 0) return std::nullopt;
        convertedBytes = conversion.len_cvt;
    }
    converted.resize(static_cast<std::size_t>(convertedBytes) / sizeof(std::int16_t) / DeviceFrameSamples *
                     DeviceFrameSamples);
    if (converted.empty()) return std::nullopt;
    converted.shrink_to_fit();
    return converted;
}

}  // namespace

// The file's claims are checked before SDL decodes a byte of it, and what SDL
// decoded is checked again before it is converted, so that no file, whatever
// it claims or holds, costs more than a few MiB or plays for minutes.
std::optional<std::vector<std::int16_t>> DecodeWave(std::vector<std::uint8_t> bytes) {
    const std::optional<WaveShape> shape = ReadWaveShape(bytes);
    if (!shape || !IsPlayableShape(*shape)) return std::nullopt;
    SDL_RWops* reader = OpenWave(bytes);
    if (reader == nullptr) return std::nullopt;
    SDL_AudioSpec layout{};
    Uint8* rawSamples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(reader, 1, &layout, &rawSamples, &length) == nullptr) return std::nullopt;
    const std::unique_ptr<Uint8, FreeWav> samples(rawSamples);
    bytes = {};  // the file is no longer needed while its samples are converted

    const Uint32 frameBytes = Uint32(SDL_AUDIO_BITSIZE(layout.format) / 8) * layout.channels;
    if (frameBytes == 0 || length > MaxDecodedBytes ||
        !IsPlayableLength(static_cast<std::uint32_t>(std::max(layout.freq, 0)), layout.channels, length / frameBytes)) {
        return std::nullopt;
    }
    try {
        return ConvertToDeviceFormat(layout, samples.get(), length);
    } catch (const std::bad_alloc&) {
        return std::nullopt;  // a sound that does not fit plays the fallback tone
    }
}

std::uint32_t SamplesMilliseconds(const std::vector<std::int16_t>& samples) {
    const std::uint64_t frames = samples.size() / MixerChannels;
    return static_cast<std::uint32_t>(frames * 1000 / MixerRate);
}

}  // namespace pellamo::sound
