// The game window under a real window manager (openbox): a frame that can be
// moved and closed, at the designed client size. The game asks for nothing
// more through the Motif hints; openbox 3.6 honours the missing resize and
// maximise, but by its own rule keeps minimise and full screen for every
// normal or dialog window whatever the hints say, so those two are not
// asked of it here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "ErrorBox.h"
#include "GameFixture.h"
#include "WindowManager.h"

namespace pellamo::e2e {
namespace {

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

class DialogFrameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        try {
            manager_ = std::make_unique<WindowManager>(xvfb_->displayName());
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
    }
    void TearDown() override {
        GameTest::TearDown();
        manager_.reset();
    }

    // Openbox lists what the player may do with the window in this property.
    std::vector<std::string> allowedActions(Window client) {
        std::vector<std::string> actions;
        pollUntil([&] { return !(actions = x().atoms(client, "_NET_WM_ALLOWED_ACTIONS")).empty(); }, LongWait);
        return actions;
    }

    std::unique_ptr<WindowManager> manager_;
};

TEST_F(DialogFrameTest, TheGameWindowKeepsItsSizeAndCanBeMovedAndClosed) {
    startGame();
    ASSERT_TRUE(waitForGameWindow());
    EXPECT_EQ(x().geometry(window()).width, WindowSize);
    EXPECT_EQ(x().geometry(window()).height, WindowSize);
    const std::vector<std::string> actions = allowedActions(window());
    SCOPED_TRACE("allowed: " + joined(actions));
    EXPECT_TRUE(has(actions, "_NET_WM_ACTION_MOVE"));
    EXPECT_TRUE(has(actions, "_NET_WM_ACTION_CLOSE"));
    for (const char* never : {"_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
        EXPECT_FALSE(has(actions, never)) << never;
    // What the game asked for, still on the window once it is managed:
    // functions move and close only; decorations border, title and menu.
    EXPECT_EQ(x().longs(window(), "_MOTIF_WM_HINTS"), (std::vector<long>{0x3, 0x24, 0x1a, 0, 0}));

    const Window frame = x().topLevel(window());
    ASSERT_NE(frame, window()) << "openbox drew no frame";
    const Screenshot framed = x().capture(frame);
    if (const char* folder = std::getenv("PELLAMO_E2E_SCREENSHOTS"))
        framed.writePpm(std::filesystem::path(folder) / "framed-window.ppm");
}

}  // namespace
}  // namespace pellamo::e2e
