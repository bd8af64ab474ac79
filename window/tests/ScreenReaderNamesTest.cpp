// The names a screen reader reads for the controls that show no text: in
// Japanese for a Japanese locale, as the game's own texts are, else English,
// with the locale looked up in the C library's order.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "window/ScreenReaderNames.h"

namespace pellamo {
namespace {

struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* upPad;
};

class ScreenReaderNamesTest : public ::testing::TestWithParam<LocaleCase> {
protected:
    static void Set(const char* name, const char* value) {
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
};

TEST_P(ScreenReaderNamesTest, FollowThePlayersLanguage) {
    const LocaleCase& c = GetParam();
    Set("LC_ALL", c.lcAll);
    Set("LC_MESSAGES", c.lcMessages);
    Set("LANG", c.lang);
    EXPECT_EQ(std::string(PlayersScreenReaderNames().pads[Up]), c.upPad);
    // START shows its own text, the same in every language.
    EXPECT_EQ(std::string(PlayersScreenReaderNames().start), "START");
}

INSTANTIATE_TEST_SUITE_P(Locales, ScreenReaderNamesTest,
                         ::testing::Values(LocaleCase{nullptr, nullptr, nullptr, "Up"},
                                           LocaleCase{nullptr, nullptr, "ja_JP.UTF-8", "上"},
                                           LocaleCase{nullptr, nullptr, "en_GB.UTF-8", "Up"},
                                           LocaleCase{nullptr, "ja_JP.UTF-8", "en_US.UTF-8", "上"},
                                           LocaleCase{"C.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", "Up"},
                                           LocaleCase{"", "", "ja_JP.UTF-8", "上"}));

TEST(ScreenReaderNames, EveryPadAndSpeedButtonHasAName) {
    for (const char* locale : {"ja_JP.UTF-8", "C"}) {
        const ScreenReaderNames& names = ScreenReaderNamesFor(locale);
        for (const char* pad : names.pads) EXPECT_STRNE(pad, "") << locale;
        EXPECT_STRNE(names.slower, names.faster) << locale;
    }
    EXPECT_STREQ(ScreenReaderNamesFor("ja_JP.UTF-8").slower, "遅く");
    EXPECT_STREQ(ScreenReaderNamesFor("C").faster, "Faster");
}

}  // namespace
}  // namespace pellamo
