// The game window under real window managers: a frame that can be moved and
// closed, at the designed client size. The game asks for nothing more through
// the Motif hints. Each manager honours them in its own way: icewm drops
// minimise, openbox 3.6 by its own rule keeps minimise for every normal or
// dialog window whatever the hints say, and both keep full screen, which no
// hint takes away; so each is asked only what it honours.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/ErrorBox.h"
#include "tests/e2e/GameFixture.h"
#include "tests/e2e/WindowManager.h"

namespace pellamo::e2e {

using namespace testsupport;
namespace {

bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

struct ManagerCase {
    const char* name;
    std::vector<std::string> command;
    bool honoursNoMinimise;
};

std::ostream& operator<<(std::ostream& out, const ManagerCase& manager) { return out << manager.name; }

class DialogFrameTest : public GameTest, public ::testing::WithParamInterface<ManagerCase> {
protected:
    void SetUp() override {
        GameTest::SetUp();
        try {
            manager_ = std::make_unique<WindowManager>(GetParam().command, xvfb_->DisplayName());
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }
    void TearDown() override {
        GameTest::TearDown();
        manager_.reset();
    }

    // The manager lists what the player may do with the window in this property.
    std::vector<std::string> AllowedActions(Window client) {
        std::vector<std::string> actions;
        PollUntil([&] { return !(actions = X().Atoms(client, "_NET_WM_ALLOWED_ACTIONS")).empty(); }, LongWait);
        return actions;
    }

    std::unique_ptr<WindowManager> manager_;
};

TEST_P(DialogFrameTest, TheGameWindowKeepsItsSizeAndCanBeMovedAndClosed) {
    StartGame();
    ASSERT_TRUE(WaitForGameWindow());
    EXPECT_EQ(X().Geometry(GameWindow()).width, WindowSize);
    EXPECT_EQ(X().Geometry(GameWindow()).height, WindowSize);
    const std::vector<std::string> actions = AllowedActions(GameWindow());
    SCOPED_TRACE("allowed: " + Joined(actions));
    EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_MOVE"));
    EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_CLOSE"));
    for (const char* never : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
        EXPECT_FALSE(Has(actions, never)) << never;
    if (GetParam().honoursNoMinimise) {
        EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_MINIMIZE"));
    }
    // What the game asked for, still on the window once it is managed:
    // functions move and close only; decorations border, title and menu.
    EXPECT_EQ(X().Longs(GameWindow(), "_MOTIF_WM_HINTS"), (std::vector<long>{0x3, 0x24, 0x1a, 0, 0}));

    const Window frame = X().TopLevel(GameWindow());
    ASSERT_NE(frame, GameWindow()) << GetParam().name << " drew no frame";
    const Screenshot framed = X().Capture(frame);
    if (const char* folder = std::getenv("PELLAMO_E2E_SCREENSHOTS"))
        framed.WritePpm(std::filesystem::path(folder) / (std::string("framed-window-") + GetParam().name + ".ppm"));
}

INSTANTIATE_TEST_SUITE_P(Managers, DialogFrameTest,
                         ::testing::Values(ManagerCase{"openbox", {"openbox", "--sm-disable"}, false},
                                           ManagerCase{"icewm", {"icewm"}, true}),
                         [](const ::testing::TestParamInfo<ManagerCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pellamo::e2e
