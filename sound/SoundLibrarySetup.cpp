#include "sound/SoundLibrarySetup.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>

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

}  // namespace pellamo::sound
