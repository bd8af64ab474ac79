/*
 * Picks the player's word table from the environment and builds the spoken phrases from it.
 * PlayersScreenReaderNames returns a reference to one of two constexpr tables, which a caller may
 * hold for the whole run; the phrase functions take that table and never read the environment
 * themselves. Longer phrases are joined from the shorter ones, so a change of wording in one
 * carries into the others.
 */
#include "window/ScreenReaderNames.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "records/Records.h"

namespace pellamo {
namespace {

// In kana: espeak-ng's Japanese voice reads kana but not kanji.
constexpr ScreenReaderNames Japanese{"スタート",  {"うえ", "みぎ", "した", "ひだり"},
                                     "おそく",    "はやく",
                                     "レベル",    "さいこう レベル",
                                     "はやさ",    "どうぞ",
                                     "せいこう",  "しっぱい",
                                     "ファイル ", " を さくせい できません."};

bool Set(const char* value) { return value != nullptr && *value != '\0'; }

// The languages this game speaks; nullptr for any other.
const ScreenReaderNames* Known(std::string_view language) {
    // Only the start is compared, so "ja", "ja_JP" and "ja_JP.UTF-8" all match.
    if (language.starts_with("ja")) return &Japanese;
    if (language.starts_with("en")) return &EnglishScreenReaderNames;
    return nullptr;
}

// The first letter in the other case; kana have none.
std::string WithCase(std::string text, int (*change)(int)) {
    // Bytes from 0x80 up belong to a multi-byte UTF-8 character and must stay whole; the cast
    // keeps them from comparing as negative numbers.
    if (!text.empty() && static_cast<unsigned char>(text[0]) < 0x80)
        text[0] = static_cast<char>(change(static_cast<unsigned char>(text[0])));
    return text;
}

std::string Joined(const char* word, int number) { return std::string(word) + " " + std::to_string(number); }

}  // namespace

const ScreenReaderNames& ScreenReaderNamesFor(const char* locale) {
    return locale != nullptr && std::strncmp(locale, "ja", 2) == 0 ? Japanese : EnglishScreenReaderNames;
}

const ScreenReaderNames& PlayersScreenReaderNames() {
    const char* locale = nullptr;
    // A variable set to nothing counts as unset, so an empty LC_ALL lets LC_MESSAGES decide. The
    // reset leaves locale null when all three fail.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (Set(locale = std::getenv(variable))) break;
        locale = nullptr;
    }
    // As gettext: with no locale, or the "C" locale, messages stay untranslated
    // whatever LANGUAGE says; otherwise LANGUAGE's first language this game
    // has wins, and with none of them the untranslated English.
    if (!Set(locale) || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0)
        return EnglishScreenReaderNames;
    if (const char* languages = std::getenv("LANGUAGE"); Set(languages)) {
        std::string_view rest(languages);
        // With "fr:ja:en", "fr" is unknown and dropped with its colon, then "ja" gives Japanese.
        // Without a colon, substr takes all that is left.
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            if (const ScreenReaderNames* names = Known(rest.substr(0, colon))) return *names;
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
        return EnglishScreenReaderNames;
    }
    return ScreenReaderNamesFor(locale);
}

std::string LevelPhrase(const ScreenReaderNames& names, int level) { return Joined(names.level, level); }

std::chrono::milliseconds LevelPhraseHold(int level) {
    using std::chrono::milliseconds;
    // Covers the longest reading plus Orca's delay: 1.15 + 0.1 s fits in 1.35 s up to level 9, and
    // 1.72 + 0.1 s in 2 s up to level 99.
    return level < 10 ? milliseconds(1350) : level < 100 ? milliseconds(2000) : milliseconds(2600);
}

std::string ResultPhrase(const ScreenReaderNames& names, int level, bool won) {
    return LevelPhrase(names, level) + ", " + (won ? names.won : names.lost);
}

std::string RecordsPhrase(const ScreenReaderNames& names, int best, int speed) {
    return Joined(names.best, best) + ", " + Joined(names.speed, speed);
}

std::string StatePhrase(const ScreenReaderNames& names, int level, int best, int speed) {
    return LevelPhrase(names, level) + ". " + RecordsPhrase(names, best, speed);
}

std::string SpeedPhrase(const ScreenReaderNames& names, int speed, int step) {
    // A phrase starts with a capital and goes on in small letters.
    std::string phrase = WithCase(Joined(names.speed, speed), std::toupper);
    // The English table spells "Slower" as a control's name and "speed" as a phrase's tail, so
    // here the first is lowered and the second raised.
    if (step != 0) phrase += ", " + WithCase(step > 0 ? names.slower : names.faster, std::tolower);
    return phrase;
}

std::string SpokenMessage(const ScreenReaderNames& names, std::string_view shown) {
    using records::CannotCreateAfter, records::CannotCreateBefore;
    // The strict size test asks for at least one character of file name, and keeps the two fixed
    // parts from overlapping and the length below from wrapping past zero.
    if (shown.size() > CannotCreateBefore.size() + CannotCreateAfter.size() && shown.starts_with(CannotCreateBefore) &&
        shown.ends_with(CannotCreateAfter)) {
        const std::string_view file = shown.substr(CannotCreateBefore.size(),
                                                   shown.size() - CannotCreateBefore.size() - CannotCreateAfter.size());
        return names.cannotCreateBefore + std::string(file) + names.cannotCreateAfter;
    }
    return std::string(shown);
}

}  // namespace pellamo
