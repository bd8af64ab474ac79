#include <array>

#include <gtest/gtest.h>

#include "window/TimeOfDayRandom.h"

namespace pellamo {
namespace {

// Every direction must be as likely as any other: 40000 draws put about
// 10000 on each; a bias of even a few per cent would show far outside the
// bounds, while chance alone stays well inside (the spread is about 90).
TEST(TimeOfDayRandom, DrawsEachDirectionEquallyOften) {
    TimeOfDayRandom random;
    std::array<int, 4> counts{};
    random.Reseed();
    for (int note = 0; note < 40000; ++note) {
        const int d = random.Direction();
        ASSERT_GE(d, 0);
        ASSERT_LE(d, 3);
        ++counts[d];
    }
    for (int d = 0; d < 4; ++d) {
        EXPECT_GT(counts[d], 9500) << d;
        EXPECT_LT(counts[d], 10500) << d;
    }
}

}  // namespace
}  // namespace pellamo
