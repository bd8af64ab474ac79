// A test that shows a fault in the game which is not mended yet stays skipped,
// so the suite stays green, until someone asks for it with
// PELLAMO_KNOWN_FAULTS=1 (to see it fail, or to check a fix).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace pellamo::hardening {

inline bool knownFaultsWanted() {
    const char* wanted = std::getenv("PELLAMO_KNOWN_FAULTS");
    return wanted != nullptr && std::string_view(wanted) == "1";
}

}  // namespace pellamo::hardening

#define SKIP_KNOWN_FAULT(description)                                                           \
    if (!::pellamo::hardening::knownFaultsWanted())                                            \
    GTEST_SKIP() << "known fault: " << description << " (PELLAMO_KNOWN_FAULTS=1 runs it)"
