/*
 * Accepts exactly three arguments, program name included, and matches the option whole, case
 * included.
 */
#include "app/CannotStart.h"

#include <cstring>

namespace pellamo {

std::optional<std::string> CannotStartMessage(int argc, const char* const* argv) {
    if (argc != 3 || std::strcmp(argv[1], CannotStartOption) != 0) return std::nullopt;
    return std::string(argv[2]);
}

}  // namespace pellamo
