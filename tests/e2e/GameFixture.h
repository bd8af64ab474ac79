// One game on its own X server in its own folders, for one test.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/PadWatcher.h"
#include "tests/e2e/Player.h"
#include "tests/support/FileBytes.h"
#include "tests/support/GameFolder.h"
#include "tests/support/GameProcess.h"
#include "tests/support/XDriver.h"
#include "tests/support/XvfbSession.h"

namespace pellamo::e2e {

// The launcher, X driver and folders every test shares.

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // What every start of the game gets: this test's display, runtime folder,
    // cache folder and working folder, silent audio unless the test asks for
    // another driver.
    testsupport::GameLaunch LaunchSettings(const std::map<std::string, std::string>& environment = {}) const;
    testsupport::GameProcess& StartGame(const std::map<std::string, std::string>& environment = {});
    testsupport::GameProcess& StartGame(const testsupport::GameLaunch& launch);
    // Starts the game on SDL's disk audio driver, which writes all it plays to
    // AudioFile() as raw samples (see DiskAudio.h), a little ahead of real time.
    testsupport::GameProcess& StartGameWritingAudio();
    std::filesystem::path AudioFile() const { return folder_.File("audio.raw"); }

    enum class TitlePads { Shown, NotRequired };
    // Waits for the 145 x 145 window titled "Pellamo" to show its START picture
    // and (unless told otherwise) its four resting pads, then gives it the
    // keyboard. Fails the test (and returns false) when it does not appear.
    bool WaitForGameWindow(TitlePads pads = TitlePads::Shown);
    std::string Title() { return X().Title(window_); }
    bool WaitForTitle(const std::string& wanted) { return X().WaitForTitle(window_, wanted, testsupport::LongWait); }

    testsupport::XDriver& X() { return *x_; }
    PadWatcher& Watcher() { return *watcher_; }
    Player& ThePlayer() { return *player_; }
    Window GameWindow() const { return window_; }

    testsupport::GameFolder folder_;
    std::unique_ptr<testsupport::XvfbSession> xvfb_;
    std::unique_ptr<testsupport::XDriver> x_;
    std::unique_ptr<testsupport::GameProcess> game_;

private:
    Window window_ = 0;
    std::unique_ptr<PadWatcher> watcher_;
    std::unique_ptr<Player> player_;
};

// Text for a failure message: the notes as "Up Left ...".
std::string Describe(const std::vector<testsupport::Direction>& notes);

}  // namespace pellamo::e2e
