// org.a11y.atspi.Component, on the windows and controls: where they are on
// the screen or in their window, and which one is under a point.
#pragma once

#include "toolkit/access/answers/InterfaceAnswers.h"

namespace pellamo::toolkit::access {

inline constexpr const char* ComponentInterface = "org.a11y.atspi.Component";

const InterfaceAnswers& ComponentAnswers();

}  // namespace pellamo::toolkit::access
