// The game's name as the player sees it: the window's title and the caption a
// round sets, which must agree.
#pragma once

namespace pellamo {

inline constexpr const char* GameTitle = "Pellamo";

}  // namespace pellamo
