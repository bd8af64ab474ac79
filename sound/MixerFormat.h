// The one output format of the pad sounds: the device is opened in it, every
// file is converted to it once, and the fallback tone is generated in it.
#pragma once

#include <SDL_audio.h>

namespace pellamo::sound {

inline constexpr int MixerRate = 44100;
inline constexpr SDL_AudioFormat MixerSampleFormat = AUDIO_S16SYS;
inline constexpr int MixerChannels = 2;
// A small buffer keeps the delay between a lit pad and its sound short.
inline constexpr int MixerChunkFrames = 256;

}  // namespace pellamo::sound
