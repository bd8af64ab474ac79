// org.a11y.atspi.Accessible, which every object has: its role, name, states
// and where it sits in the tree.
#pragma once

#include "toolkit/access/answers/InterfaceAnswers.h"

namespace pellamo::toolkit::access {

inline constexpr const char* AccessibleInterface = "org.a11y.atspi.Accessible";

const InterfaceAnswers& AccessibleAnswers();

}  // namespace pellamo::toolkit::access
