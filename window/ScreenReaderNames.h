// What a screen reader calls the controls that show no text of their own (the
// arrow pads, the speed triangles) and the words it reads around the game's
// own texts: in Japanese where the player's language is, as the game's own
// texts are, else in English.
#pragma once

#include <array>

#include "game/GameState.h"

namespace pellamo {

struct ScreenReaderNames {
    const char* start;
    // By direction: Up, Right, Down, Left.
    std::array<const char*, DirectionCount> pads;
    const char* slower;
    const char* faster;
    // The title screen's description: best level and speed.
    const char* best;
    const char* speed;
};

// For a locale name as LC_ALL, LC_MESSAGES or LANG give it ("ja_JP.UTF-8").
const ScreenReaderNames& ScreenReaderNamesFor(const char* locale);
// The player's, from the environment.
const ScreenReaderNames& PlayersScreenReaderNames();

}  // namespace pellamo
