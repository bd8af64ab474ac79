#include "window/ScreenReaderNames.h"

#include <cstdlib>
#include <cstring>

namespace pellamo {
namespace {

constexpr ScreenReaderNames English{"START", {"Up", "Right", "Down", "Left"}, "Slower", "Faster", "Best", "Speed"};
constexpr ScreenReaderNames Japanese{"START", {"上", "右", "下", "左"}, "遅く", "速く", "最高", "速さ"};

}  // namespace

const ScreenReaderNames& ScreenReaderNamesFor(const char* locale) {
    return locale != nullptr && std::strncmp(locale, "ja", 2) == 0 ? Japanese : English;
}

const ScreenReaderNames& PlayersScreenReaderNames() {
    // The order in which the C library itself picks the language of messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return ScreenReaderNamesFor(value);
    }
    return English;
}

}  // namespace pellamo
