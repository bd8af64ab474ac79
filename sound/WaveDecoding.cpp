#include "WaveDecoding.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

namespace pellamo::sound {

namespace {

// Only RIFF/WAVE goes to the decoder: Mix_LoadWAV_RW would hand anything else
// to its music decoders, which can turn stray bytes into noise.
bool IsRiffWave(const std::vector<std::uint8_t>& bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

// A memory reader over the file's bytes, or nullptr when they cannot be a WAV.
// SDL's default plays a truncated data chunk up to where it breaks off; a
// damaged file should sound the fallback tone instead, so refuse truncation.
SDL_RWops* OpenWave(const std::vector<std::uint8_t>& bytes) {
    if (!IsRiffWave(bytes)) return nullptr;
    SDL_SetHint(SDL_HINT_WAVE_TRUNCATION, "strict");
    return SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

Mix_Chunk* DecodeWaveForMixer(const std::vector<std::uint8_t>& bytes) {
    SDL_RWops* reader = OpenWave(bytes);
    if (reader == nullptr) return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(reader, 1);
    if (chunk != nullptr && chunk->alen == 0) {
        Mix_FreeChunk(chunk);
        return nullptr;
    }
    return chunk;
}

std::optional<std::uint32_t> WaveMilliseconds(const std::vector<std::uint8_t>& bytes) {
    SDL_RWops* reader = OpenWave(bytes);
    if (reader == nullptr) return std::nullopt;
    SDL_AudioSpec layout{};
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(reader, 1, &layout, &samples, &length) == nullptr) return std::nullopt;
    SDL_FreeWAV(samples);
    const std::uint64_t frameBytes = std::uint64_t(SDL_AUDIO_BITSIZE(layout.format) / 8) * layout.channels;
    if (length == 0 || frameBytes == 0 || layout.freq <= 0) return std::nullopt;
    return static_cast<std::uint32_t>(length / frameBytes * 1000 / static_cast<std::uint64_t>(layout.freq));
}

}  // namespace pellamo::sound
