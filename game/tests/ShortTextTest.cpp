#include <string>

#include <gtest/gtest.h>

#include "game/ShortText.h"

namespace pellamo {
namespace {

struct NumberCase {
    int value;
    const char* text;
};

class DecimalTextTest : public ::testing::TestWithParam<NumberCase> {};

// Levels come from the table, anything else (a Best edited into the file)
// from the conversion; both must read the same way.
TEST_P(DecimalTextTest, PlainDecimalWithSignAndNoPadding) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(DecimalText(c.value).View(), c.text);
    EXPECT_EQ(LevelText(c.value).View(), std::string("Lv.") + c.text);
}

INSTANTIATE_TEST_SUITE_P(Numbers, DecimalTextTest,
                         ::testing::Values(NumberCase{0, "0"}, NumberCase{7, "7"}, NumberCase{10, "10"},
                                           NumberCase{99, "99"}, NumberCase{100, "100"}, NumberCase{255, "255"},
                                           NumberCase{500, "500"}, NumberCase{501, "501"}, NumberCase{-1, "-1"},
                                           NumberCase{32767, "32767"}, NumberCase{-32768, "-32768"}));

TEST(ShortText, EveryLevelReadsAsItsNumber) {
    for (int level = 0; level <= MaxLevel; ++level) {
        ASSERT_EQ(DecimalText(level).View(), std::to_string(level));
    }
}

TEST(ShortText, CaptionsAppendInOrder) { EXPECT_EQ(LevelText(12).Append(" 成功").View(), "Lv.12 成功"); }

}  // namespace
}  // namespace pellamo
