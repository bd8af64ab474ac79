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
// SDL's PipeWire driver hands the graph one buffer per step and asks for steps
// of that size; 256 frames (5.8 ms) left notes broken on a busy machine. Where
// the graph runs in longer steps the buffer grows to cover one (GraphStep.h),
// up to PipeWire's longest step.
inline constexpr int PipeWireChunkFrames = 512;
inline constexpr int PipeWireMostFrames = 8192;

}  // namespace pellamo::sound
