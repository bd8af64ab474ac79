// What a screen reader says for the game: the names of the controls that show
// no text of their own (the arrow pads, the speed triangles) and the game's
// spoken form of what the window shows (the level, the phase, a round's
// result, the records, an error's message). The window's own texts stay as
// drawn; these are what the player hears, in the player's language, in words
// Debian's speech synthesizer (espeak-ng) can read: English, or Japanese in
// kana, since it reads kanji only as "Chinese letter".
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "game/GameState.h"

namespace pellamo {

struct ScreenReaderNames {
    const char* start;
    // By direction: Up, Right, Down, Left.
    std::array<const char*, DirectionCount> pads;
    const char* slower;
    const char* faster;
    // Each followed by its number: "Level 3", "Best level 3", "speed 3".
    const char* level;
    const char* best;
    const char* speed;
    // The player's turn to answer, and a round's end, after its level.
    const char* yourTurn;
    const char* won;
    const char* lost;
    // An unmakeable record file's message, around the file's name.
    const char* cannotCreateBefore;
    const char* cannotCreateAfter;
};

// The names in English, the language of any player whose language the game
// does not speak; the tests name the pads with these too.
inline constexpr ScreenReaderNames EnglishScreenReaderNames{
    "START", {"Up", "Right", "Down", "Left"}, "Slower", "Faster", "Level", "Best level", "speed", "Your turn", "won",
    "lost",  "Cannot create the file ",       "."};

// For a locale name as LC_ALL, LC_MESSAGES or LANG give it ("ja_JP.UTF-8").
const ScreenReaderNames& ScreenReaderNamesFor(const char* locale);
// The player's, from the environment, in the order the C library picks the
// language of messages: LANGUAGE's list first, unless the locale is "C".
const ScreenReaderNames& PlayersScreenReaderNames();

// Said as a round starts: "Level 3".
std::string LevelPhrase(const ScreenReaderNames& names, int level);
// While a screen reader is in use the tune waits this long for the level to
// be said. espeak-ng, at the rate Orca asks for by default, takes longest
// over numbers like 7, 77 and 177 (1.15 s, 1.72 s and 2.35 s in Japanese);
// Orca starts within a tenth of a second of the change.
std::chrono::milliseconds LevelPhraseHold(int level);
// Said the moment an answer decides the round: "Level 3, won".
std::string ResultPhrase(const ScreenReaderNames& names, int level, bool won);
// The title screen's records: "Best level 3, speed 3".
std::string RecordsPhrase(const ScreenReaderNames& names, int best, int speed);
// Everything at once, on the player's request: "Level 0. Best level 3, speed 3".
std::string StatePhrase(const ScreenReaderNames& names, int level, int best, int speed);
// After a press of a speed control: "Speed 4, slower" when it moved one step
// slower (step +1), "Speed 2, faster" (step -1), "Speed 9" when it did not.
std::string SpeedPhrase(const ScreenReaderNames& names, int speed, int step);
// An error box's message as spoken; a message the game does not know is
// spoken as shown.
std::string SpokenMessage(const ScreenReaderNames& names, std::string_view shown);

}  // namespace pellamo
