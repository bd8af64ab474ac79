// org.a11y.atspi.Application, which only the application's own object has:
// the toolkit, its version and the registry's number for it.
#pragma once

#include "toolkit/access/answers/InterfaceAnswers.h"

namespace pellamo::toolkit::access {

inline constexpr const char* ApplicationInterface = "org.a11y.atspi.Application";
// The tree's texts are the game's own, which mixes English and Japanese;
// no single language would be truer.
inline constexpr const char* Locale = "C.UTF-8";

const InterfaceAnswers& ApplicationAnswers();

}  // namespace pellamo::toolkit::access
