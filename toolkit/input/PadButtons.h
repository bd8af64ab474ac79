// What a gamepad reports to a form: which of its buttons was pressed. A push
// of the left stick counts as the D-pad button of its direction, since it is
// the same gesture. Which button means what in the game is the game's to say.
#pragma once

namespace pellamo::toolkit {

constexpr int PadSouth = 1;  // A on an Xbox pad, cross on a PlayStation pad, B on Nintendo's
constexpr int PadStart = 2;
constexpr int PadUp = 3, PadRight = 4, PadDown = 5, PadLeft = 6;

}  // namespace pellamo::toolkit
