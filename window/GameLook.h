// What the game's windows look like beyond their controls: the labels'
// purple ink and the stop sign in the error box, handed to the toolkit.
#pragma once

#include "toolkit/forms/Application.h"

namespace pellamo {

// Before the first label or error box is drawn; again is harmless.
void ApplyGameLook(toolkit::Application& application);

}  // namespace pellamo
