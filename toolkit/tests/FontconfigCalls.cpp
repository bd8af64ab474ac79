#include "toolkit/tests/FontconfigCalls.h"

#include <fontconfig/fontconfig.h>

namespace {

// Never reset, so a test must read it before and after a step and compare; the total alone
// includes calls from earlier tests.
int calls = 0;

}  // namespace

// The names the linker's --wrap option gives the originals and the stand-ins.
extern "C" FcConfig* __real_FcConfigGetCurrent();
extern "C" FcBool __real_FcConfigSubstitute(FcConfig* config, FcPattern* pattern, FcMatchKind kind);
extern "C" FcPattern* __real_FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result);

extern "C" FcConfig* __wrap_FcConfigGetCurrent() {
    ++calls;
    return __real_FcConfigGetCurrent();
}

extern "C" FcBool __wrap_FcConfigSubstitute(FcConfig* config, FcPattern* pattern, FcMatchKind kind) {
    ++calls;
    return __real_FcConfigSubstitute(config, pattern, kind);
}

extern "C" FcPattern* __wrap_FcFontMatch(FcConfig* config, FcPattern* pattern, FcResult* result) {
    ++calls;
    return __real_FcFontMatch(config, pattern, result);
}

namespace pellamo::toolkit::testing {

int FontconfigCalls() { return calls; }

}  // namespace pellamo::toolkit::testing
