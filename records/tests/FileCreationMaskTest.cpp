// The umask is read from /proc/self/status, never by setting it; whatever
// that text holds, a mask comes back only from a well-formed line.
#include <sys/stat.h>

#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include "records/FileCreationMask.h"

namespace pellamo::records {
namespace {

// Runs sample status texts through ParseFileCreationMask and compares each result with the
// expected mask, where nullopt means the text must yield no mask. A separate test sets a known
// umask and checks that FileCreationMask reports it, which ties the parser's table to the live
// process.
struct StatusCase {
    const char* name;
    std::string_view status;
    std::optional<mode_t> mask;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages.
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }

class ParseStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ParseStatus, GivesTheMaskOfAWellFormedLineOnly) {
    EXPECT_EQ(ParseFileCreationMask(GetParam().status), GetParam().mask);
}

// Expected masks are octal literals. Length alone does not rule a number out: forty digits ending
// in 22 still give 0022, while 01777 gives nothing because it exceeds 0777.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseStatus,
    ::testing::Values(StatusCase{"AsTheKernelWritesIt", "Name:\tpellamo\nUmask:\t0022\nState:\tR\n", 0022},
                      StatusCase{"FirstLine", "Umask:\t0077\n", 0077},
                      StatusCase{"LastLineWithoutNewline", "Name:\tx\nUmask:\t0002", 0002},
                      StatusCase{"AllBits", "Umask:\t0777\n", 0777},
                      StatusCase{"NoMaskLine", "Name:\tx\nState:\tR\n", std::nullopt},
                      StatusCase{"Empty", "", std::nullopt}, StatusCase{"NoDigits", "Umask:\t\n", std::nullopt},
                      StatusCase{"NotOctal", "Umask:\t0089\n", std::nullopt},
                      StatusCase{"TrailingText", "Umask:\t0022 kB\n", std::nullopt},
                      StatusCase{"MoreThanPermissionBits", "Umask:\t01777\n", std::nullopt},
                      StatusCase{"Overlong", "Umask:\t0000000000000000000000000000000000000022\n", 0022},
                      StatusCase{"HugeNumber", "Umask:\t777777777777777777777777\n", std::nullopt},
                      StatusCase{"OtherFieldEndingInMask", "XUmask:\t0022\n", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileCreationMask, IsTheUmaskInForce) {
    // The umask belongs to the whole process, so the old one is put back before the expectation
    // runs.
    const mode_t saved = ::umask(027);
    const std::optional<mode_t> seen = FileCreationMask();
    ::umask(saved);
    EXPECT_EQ(seen, std::optional<mode_t>(027));
}

}  // namespace
}  // namespace pellamo::records
