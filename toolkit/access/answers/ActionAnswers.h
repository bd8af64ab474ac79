// org.a11y.atspi.Action, on the objects with an action: their one action
// ("click"), which is done only after the reply went out.
#pragma once

#include "toolkit/access/answers/InterfaceAnswers.h"

namespace pellamo::toolkit::access {

inline constexpr const char* ActionInterface = "org.a11y.atspi.Action";

const InterfaceAnswers& ActionAnswers();

}  // namespace pellamo::toolkit::access
