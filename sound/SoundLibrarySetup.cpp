#include "sound/SoundLibrarySetup.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include <SDL_hints.h>

namespace pellamo::sound {
namespace {

// alsa-lib's error handler takes printf-style arguments; ignoring them all is the point.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

// SDL loads alsa-lib itself when it tries that driver; loading the same
// library first lets its handler be set without the game linking to it. The
// library stays loaded, as it would for SDL.
void QuietAlsa() {
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return;
    const auto set = reinterpret_cast<SetAlsaErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) set(&IgnoreAlsaError);
}

}  // namespace

void SetUpSoundLibraries() {
    ::setenv("PULSE_BINARY", "/bin/false", 1);
    ::setenv("PULSE_LATENCY_MSEC", std::to_string(ServerBufferMilliseconds).c_str(), 0);
    QuietAlsa();
}

void NameSoundStream(const StreamNames& names) {
    // The role volume policies and mixers know: games, beside music, video and calls.
    constexpr const char* Role = "game";
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, names.application);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, names.media);
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, Role);
    // libpulse adds PULSE_PROP_<key> to the client, whose properties every
    // stream inherits; SDL's PulseAudio driver sets neither of these.
    ::setenv("PULSE_PROP_application.icon_name", names.iconName, 0);
    ::setenv("PULSE_PROP_media.role", Role, 0);
    // libpipewire adds these to each stream SDL's PipeWire driver makes.
    ::setenv("PIPEWIRE_PROPS", ("{ application.icon-name = \"" + std::string(names.iconName) + "\" }").c_str(), 0);
}

}  // namespace pellamo::sound
