// What a screen reader says for the game: in Japanese for a Japanese locale,
// as the game's own texts are, else English, with the language looked up in
// the C library's order; and the phrases built from the game's numbers.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/EnvironmentVariable.h"
#include "window/ScreenReaderNames.h"

namespace pellamo {
namespace {

struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* language;
    const char* upPad;
};

class ScreenReaderNamesTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(ScreenReaderNamesTest, FollowThePlayersLanguage) {
    const LocaleCase& c = GetParam();
    testsupport::SetOrUnsetVariable("LC_ALL", c.lcAll);
    testsupport::SetOrUnsetVariable("LC_MESSAGES", c.lcMessages);
    testsupport::SetOrUnsetVariable("LANG", c.lang);
    testsupport::SetOrUnsetVariable("LANGUAGE", c.language);
    EXPECT_EQ(std::string(PlayersScreenReaderNames().pads[Up]), c.upPad);
}

INSTANTIATE_TEST_SUITE_P(Locales, ScreenReaderNamesTest,
                         ::testing::Values(LocaleCase{nullptr, nullptr, nullptr, nullptr, "Up"},
                                           LocaleCase{nullptr, nullptr, "ja_JP.UTF-8", nullptr, "うえ"},
                                           LocaleCase{nullptr, nullptr, "en_GB.UTF-8", nullptr, "Up"},
                                           LocaleCase{nullptr, "ja_JP.UTF-8", "en_US.UTF-8", nullptr, "うえ"},
                                           LocaleCase{"C.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", nullptr, "Up"},
                                           LocaleCase{"", "", "ja_JP.UTF-8", "", "うえ"},
                                           // LANGUAGE's list goes before the locale's own language...
                                           LocaleCase{nullptr, nullptr, "ja_JP.UTF-8", "en", "Up"},
                                           LocaleCase{nullptr, nullptr, "en_US.UTF-8", "ja:en", "うえ"},
                                           // ...skipping languages the game does not speak...
                                           LocaleCase{nullptr, nullptr, "en_US.UTF-8", "de:fr:ja_JP", "うえ"},
                                           LocaleCase{nullptr, nullptr, "ja_JP.UTF-8", "de::en_GB", "Up"},
                                           // ...and with none of them, untranslated.
                                           LocaleCase{nullptr, nullptr, "ja_JP.UTF-8", "de:fr", "Up"},
                                           // The C locale is never translated, whatever LANGUAGE says.
                                           LocaleCase{"C", nullptr, "ja_JP.UTF-8", "ja", "Up"},
                                           LocaleCase{nullptr, nullptr, nullptr, "ja", "Up"}));

struct PhraseCase {
    const char* name;
    std::string phrase;
    const char* wanted;
};

void PrintTo(const PhraseCase& c, std::ostream* out) { *out << c.name; }

class PhraseTest : public ::testing::TestWithParam<PhraseCase> {};

TEST_P(PhraseTest, SaysTheNumbersAsShown) { EXPECT_EQ(GetParam().phrase, GetParam().wanted); }

const ScreenReaderNames& English() { return ScreenReaderNamesFor("C"); }
const ScreenReaderNames& Japanese() { return ScreenReaderNamesFor("ja_JP.UTF-8"); }

INSTANTIATE_TEST_SUITE_P(
    Phrases, PhraseTest,
    ::testing::Values(
        PhraseCase{"Won", ResultPhrase(English(), 3, true), "Level 3, won"},
        PhraseCase{"LostAtTheTop", ResultPhrase(English(), 500, false), "Level 500, lost"},
        PhraseCase{"NegativeBest", RecordsPhrase(English(), -2, 3), "Best level -2, speed 3"},
        PhraseCase{"State", StatePhrase(English(), 0, 12, 9), "Level 0. Best level 12, speed 9"},
        PhraseCase{"Slower", SpeedPhrase(English(), 4, 1), "Speed 4, slower"},
        PhraseCase{"Faster", SpeedPhrase(English(), 2, -1), "Speed 2, faster"},
        PhraseCase{"AtTheEnd", SpeedPhrase(English(), 9, 0), "Speed 9"},
        PhraseCase{"AboveTheTable", SpeedPhrase(English(), 200, -1), "Speed 200, faster"},
        PhraseCase{"JapaneseLost", ResultPhrase(Japanese(), 0, false), "レベル 0, しっぱい"},
        PhraseCase{"JapaneseSpeed", SpeedPhrase(Japanese(), 4, 1), "はやさ 4, おそく"},
        PhraseCase{"CannotCreate", SpokenMessage(English(), "ファイル rec.bin を作成できません."),
                   "Cannot create the file rec.bin."},
        PhraseCase{"CannotCreateInJapanese", SpokenMessage(Japanese(), "ファイル speed.bin を作成できません."),
                   "ファイル speed.bin を さくせい できません."},
        // A file name holding the words around it is still one name.
        PhraseCase{"OddFileName", SpokenMessage(English(), "ファイル を作成できません. を作成できません."),
                   "Cannot create the file を作成できません.."},
        // Messages the game does not know are said as shown.
        PhraseCase{"Unknown", SpokenMessage(English(), "Out of memory"), "Out of memory"},
        PhraseCase{"NoFileName", SpokenMessage(English(), "ファイル を作成できません."), "ファイル を作成できません."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellamo
