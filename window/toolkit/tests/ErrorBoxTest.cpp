#include "TestSupport.h"
#include "Timer.h"

#include <stdexcept>
#include <string>

namespace pellamo::toolkit::testing {
namespace {

using ErrorBoxTest = ToolkitTest;

// With no display the box cannot appear, so the message must reach stderr.
TEST_F(ErrorBoxTest, FallsBackToStderrWithoutADisplay)
{
    app.SetTitle("Pellamo");
    EXPECT_EQ(app.Title(), "Pellamo");

    for (Form* owner : {static_cast<Form*>(nullptr), &form}) {
        ::testing::internal::CaptureStderr();
        app.ShowError("Could not save the best score.", owner);
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(printed.find("Could not save the best score."), std::string::npos) << printed;
        EXPECT_NE(printed.find("Pellamo"), std::string::npos) << printed;
    }
}

// An exception from a handler is reported like any other error and the
// program keeps running.
TEST_F(ErrorBoxTest, HandlerExceptionIsReportedAndTheLoopGoesOn)
{
    Timer failing;
    int after = 0;
    failing.Interval = 5;
    failing.OnTimer = [&] {
        failing.SetEnabled(false);
        throw std::runtime_error("disk full");
    };
    Timer later;
    later.Interval = 40;
    later.OnTimer = [&] {
        ++after;
        PushQuit();
    };
    form.Add(failing);
    form.Add(later);
    failing.SetEnabled(true);
    later.SetEnabled(true);

    ::testing::internal::CaptureStderr();
    const bool ended = RunUntilQuit(app, form);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(ended);
    EXPECT_EQ(after, 1);
    EXPECT_NE(printed.find("disk full"), std::string::npos) << printed;
}

}  // namespace
}  // namespace pellamo::toolkit::testing
