// The game's window as an X11 desktop sees it: window managers and docks match
// its class to the menu entry's StartupWMClass to show the entry's name and
// icon for it, and to keep it apart from other programs' windows.
#include <gtest/gtest.h>

// After gtest, whose names Xlib's macros would clash with.
#include <filesystem>
#include <string>

#include <X11/Xutil.h>

#include "tests/e2e/DesktopEntry.h"
#include "tests/e2e/GameFixture.h"

namespace pellamo::e2e {
namespace {

class WindowClassTest : public GameTest {};

// Run under another file name (a packager's wrapper, a renamed build), where
// SDL would name the class after the binary, it still belongs to the entry.
TEST_F(WindowClassTest, IsTheMenuEntrysStartupWMClassWhateverTheBinarysName) {
    const auto renamed = folder_.Root() / "renamed-game";
    std::filesystem::copy_file(PELLAMO_BINARY, renamed);
    testsupport::GameLaunch launch = LaunchSettings();
    launch.binary = renamed.string();
    StartGame(launch);
    ASSERT_TRUE(WaitForGameWindow());

    XClassHint hint{};
    ASSERT_NE(XGetClassHint(X().Connection(), GameWindow(), &hint), 0) << "the window has no WM_CLASS";
    const std::string name = hint.res_name, windowClass = hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
    EXPECT_EQ(windowClass, DesktopEntryValue("StartupWMClass"));
    EXPECT_EQ(name, DesktopEntryValue("StartupWMClass"));
}

}  // namespace
}  // namespace pellamo::e2e
