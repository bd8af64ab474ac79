// Every phrase the game gives a screen reader, put through the speech engine
// Debian installs with Orca (espeak-ng) in the voice of its language: each is
// read as words (no "Chinese letter" or "Japanese letter", espeak-ng's words
// for characters it cannot read), phrases that mean different things sound
// different, and the longest level phrase is said within the time the tune
// waits for it.
#include <chrono>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/Espeak.h"
#include "window/ScreenReaderNames.h"

namespace pellamo {
namespace {

using testsupport::EspeakBinary;
using testsupport::Phonemes;
using testsupport::SpokenSeconds;

struct Language {
    const char* name;
    const char* locale;
    const char* voice;
};

void PrintTo(const Language& language, std::ostream* out) { *out << language.name; }

// Each phrase under the meaning it carries; two meanings, two sounds.
std::map<std::string, std::string> Meanings(const ScreenReaderNames& names) {
    std::map<std::string, std::string> meanings{
        {"start", names.start},
        {"slower button", names.slower},
        {"faster button", names.faster},
        {"level 0", LevelPhrase(names, 0)},
        {"level 3", LevelPhrase(names, 3)},
        {"your turn", names.yourTurn},
        {"won at 0", ResultPhrase(names, 0, true)},
        {"lost at 0", ResultPhrase(names, 0, false)},
        {"won at 3", ResultPhrase(names, 3, true)},
        {"lost at 3", ResultPhrase(names, 3, false)},
        {"slower to 4", SpeedPhrase(names, 4, 1)},
        {"faster to 2", SpeedPhrase(names, 2, -1)},
        {"speed 9", SpeedPhrase(names, 9, 0)},
        {"records", RecordsPhrase(names, 5, 3)},
        {"state", StatePhrase(names, 1, 5, 3)},
        {"rec.bin cannot be made", SpokenMessage(names, "ファイル rec.bin を作成できません.")},
        {"speed.bin cannot be made", SpokenMessage(names, "ファイル speed.bin を作成できません.")},
    };
    for (int d = 0; d < DirectionCount; ++d) meanings["pad " + std::to_string(d)] = names.pads[d];
    return meanings;
}

class SpokenPhrasesTest : public ::testing::TestWithParam<Language> {
protected:
    void SetUp() override { ASSERT_TRUE(std::filesystem::exists(EspeakBinary)) << "espeak-ng is not installed"; }
    const Language& language = GetParam();
    const ScreenReaderNames& names = ScreenReaderNamesFor(language.locale);
};

TEST_P(SpokenPhrasesTest, EveryPhraseIsReadAsWords) {
    for (const auto& [meaning, phrase] : Meanings(names)) {
        const std::string phonemes = Phonemes(language.voice, phrase);
        EXPECT_FALSE(phonemes.empty()) << meaning;
        // "Chinese" and "Japanese" as espeak-ng says them, in any stress.
        EXPECT_EQ(phonemes.find("aIni:z"), std::string::npos) << meaning << ": '" << phrase << "' -> " << phonemes;
        EXPECT_EQ(phonemes.find("ap@ni:z"), std::string::npos) << meaning << ": '" << phrase << "' -> " << phonemes;
    }
}

TEST_P(SpokenPhrasesTest, DifferentMeaningsSoundDifferent) {
    std::map<std::string, std::string> meaningOf;
    for (const auto& [meaning, phrase] : Meanings(names)) {
        const std::string phonemes = Phonemes(language.voice, phrase);
        const auto [same, fresh] = meaningOf.emplace(phonemes, meaning);
        EXPECT_TRUE(fresh) << "'" << meaning << "' sounds as '" << (fresh ? "" : same->second) << "': " << phonemes;
    }
}

TEST_P(SpokenPhrasesTest, TheLevelIsSaidBeforeTheTuneStarts) {
    // Orca began speaking within 60 ms of a change in every run measured.
    constexpr double OrcaStarts = 0.1;
    // The longest of each length, as measured over every level in both
    // languages (7, 77, 87, 177, 377, 477), and each length's first and last.
    for (int level : {0, 7, 9, 10, 77, 87, 99, 100, 177, 377, 387, 477, 500}) {
        const double hold = std::chrono::duration<double>(LevelPhraseHold(level)).count();
        const double seconds = SpokenSeconds(language.voice, LevelPhrase(names, level));
        EXPECT_GT(seconds, 0.2) << "espeak-ng said nothing for level " << level;
        EXPECT_LT(seconds + OrcaStarts, hold) << "level " << level << " takes " << seconds << " s to say";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SpokenPhrasesTest,
                         ::testing::Values(Language{"English", "en_US.UTF-8", "en"},
                                           Language{"Japanese", "ja_JP.UTF-8", "ja"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellamo
