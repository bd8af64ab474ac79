// The launcher's word that the game cannot start at all (its game folder
// cannot be made), passed on the command line so that the game can show it
// in its own error box: started from a desktop menu, nobody reads stderr.
#pragma once

#include <optional>
#include <string>

namespace pellamo {

inline constexpr const char* CannotStartOption = "--cannot-start";

// The message after CannotStartOption, when the command line is exactly
// that option and one message; nothing otherwise.
std::optional<std::string> CannotStartMessage(int argc, const char* const* argv);

}  // namespace pellamo
