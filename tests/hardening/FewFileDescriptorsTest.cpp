// The game started with very few file descriptors allowed (ulimit -n): the
// display connection or fontconfig then fails for want of a descriptor, and
// the game must say so, with the system's error, rather than blame a missing
// X server or font; it ends without touching a record.
#include <string>

#include <gtest/gtest.h>

#include "tests/hardening/HardeningFixture.h"
#include "toolkit/text/LabelFont.h"

namespace pellamo::hardening {

using namespace testsupport;
namespace {

struct FewDescriptorsCase {
    const char* name;
    rlim_t limit;
    const char* whatFailed;  // the start of what the game says
};

void PrintTo(const FewDescriptorsCase& c, std::ostream* out) { *out << c.name; }

class FewFileDescriptors : public HardeningGameTest, public ::testing::WithParamInterface<FewDescriptorsCase> {};

TEST_P(FewFileDescriptors, TheGameNamesTheSystemErrorAndEndsWithoutRecords) {
#if PELLAMO_GAME_SANITIZED
    // The sanitizers' runtime needs descriptors of its own (a pipe for each
    // type check it makes), so tight a limit would test it, not the game.
    GTEST_SKIP() << "the sanitized game's runtime needs file descriptors of its own";
#endif
    const FewDescriptorsCase& c = GetParam();
    GameLaunch launch = LaunchSettings();
    launch.openFileLimit = c.limit;
    StartGame(launch);

    const auto status = game_->WaitForExit(LongWait);
    ASSERT_TRUE(status.has_value()) << "the game still runs; stderr:\n" << ReadText(StderrFile());
    const std::string printed = ReadText(StderrFile());
    EXPECT_TRUE(status->exited && status->code != 0) << status->Describe() << "; stderr:\n" << printed;
    EXPECT_NE(printed.find(std::string("Pellamo: ") + c.whatFailed), std::string::npos) << printed;
    EXPECT_NE(printed.find("Too many open files"), std::string::npos) << printed;
    // The X server runs and the font is installed: neither may be blamed.
    EXPECT_EQ(printed.find("no X server"), std::string::npos) << printed;
    EXPECT_EQ(printed.find(toolkit::MissingLabelFontMessage), std::string::npos) << printed;
    EXPECT_TRUE(std::filesystem::is_empty(folder_.Work())) << "a record was made";
}

INSTANTIATE_TEST_SUITE_P(Limits, FewFileDescriptors,
                         ::testing::Values(
                             // stdin, stdout, stderr and one more: the display's connections do not fit.
                             FewDescriptorsCase{"Four", 4,
                                                "cannot open a display: connecting to the X server at DISPLAY="},
                             // The display fits, fontconfig's configuration file does not.
                             FewDescriptorsCase{"Five", 5, "Cannot look for the labels' font: "},
                             FewDescriptorsCase{"Six", 6, "Cannot look for the labels' font: "}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellamo::hardening
