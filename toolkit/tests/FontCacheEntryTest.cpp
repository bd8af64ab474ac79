/*
 * Checks the written form of a font cache entry and the key that tells font requests apart.
 * OddEntry builds an entry full of awkward values, which is formatted, parsed and compared field
 * by field; the same bytes, cut short, altered or lengthened, must then be refused.
 */
#include <string>

#include <gtest/gtest.h>

#include "toolkit/text/FontCacheEntry.h"

namespace pellamo::toolkit::testing {
namespace {

FontCacheEntry OddEntry() {
    FontCacheEntry entry;
    entry.request = RequestKey(LabelFontRequest());
    // Spaces, line breaks, colons and digits in a path are all legal.
    entry.font = {"/fonts/a b\n12:3 sum 0/ipag.ttf", 2};
    entry.fontStamp = {true, 0100000, 2049, 1234567, 6235344, -5};
    // An unset variable and an empty one are different answers and must still differ after reading
    // back.
    entry.environment = {{"FONTCONFIG_FILE", std::nullopt}, {"HOME", "/home/x y"}, {"LANG", ""}};
    entry.watched = {{"/etc/fonts", {true, 040000, 1, 2, 4096, 1'700'000'000'123'456'789}}, {"/gone", {}}};
    return entry;
}

// A field missing from this comparison could be lost in writing without the test noticing.
bool operator==(const FontCacheEntry& a, const FontCacheEntry& b) {
    return a.request == b.request && a.font.path == b.font.path && a.font.index == b.font.index &&
           a.fontStamp == b.fontStamp && a.environment == b.environment && a.watched == b.watched;
}

TEST(FontCacheEntryTest, ReadsBackExactlyWhatWasWritten) {
    const auto parsed = ParseFontCacheEntry(FormatFontCacheEntry(OddEntry()));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE(*parsed == OddEntry());
}

// A write cut short anywhere, or any single byte changed, is no answer.
TEST(FontCacheEntryTest, TornOrDamagedBytesAreRefused) {
    const std::string bytes = FormatFontCacheEntry(OddEntry());
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(ParseFontCacheEntry(bytes.substr(0, length)).has_value()) << "cut at " << length;
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string damaged = bytes;
        // Flips one bit, which turns the digit 0 into 4: still a well-formed number, so checking
        // the syntax alone would not catch it.
        damaged[at] ^= 0x04;
        EXPECT_FALSE(ParseFontCacheEntry(damaged).has_value()) << "byte " << at << " changed";
    }
    EXPECT_FALSE(ParseFontCacheEntry(bytes + "x").has_value());
}

TEST(FontCacheEntryTest, EveryPartOfTheRequestTellsRequestsApart) {
    const FontRequest base = LabelFontRequest();
    FontRequest family = base, language = base, substitute = base, glyphs = base, split = base;
    family.families.push_back("Another");
    language.language = "ko";
    substitute.substitutes.pop_back();
    glyphs.glyphs = U"成";
    // The same letters in other places must not read as the same request.
    split.families = {"ＭＳ", "ゴシック", "MS Gothic"};
    for (const FontRequest* other : {&family, &language, &substitute, &glyphs, &split}) {
        EXPECT_NE(RequestKey(*other), RequestKey(base));
    }
    // A request built afresh gives the same key, so the key depends on the contents and not on the
    // object.
    EXPECT_EQ(RequestKey(LabelFontRequest()), RequestKey(base));
}

}  // namespace
}  // namespace pellamo::toolkit::testing
