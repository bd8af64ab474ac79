// The real game window on SDL's offscreen driver, in a fresh working folder
// of its own with very short pad sounds, so a test can play whole rounds fast.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <SDL.h>

#include "sound/PadSounds.h"
#include "tests/support/TempFolder.h"
#include "toolkit/forms/Application.h"
#include "toolkit/tests/TestSupport.h"
#include "window/Layout.h"
#include "window/TForm1.h"

namespace pellamo::testing {

using toolkit::testing::Rgb;
using toolkit::testing::Snapshot;
using toolkit::testing::White;

// The labels' ink (GameLook.h).
inline constexpr Rgb Purple = art::tools::LabelPurple;
// A lit pad's ground.
inline constexpr Rgb Lavender = art::tools::LitLavender;

// Top-left corner and centre of the pad for a direction (Up, Right, Down, Left).
inline SDL_Point PadCorner(int direction) { return {layout::Pads[direction].Left, layout::Pads[direction].Top}; }
inline SDL_Point Centre(const layout::Place& place) {
    return {place.Left + place.Width / 2, place.Top + place.Height / 2};
}

class FormFixture : public ::testing::Test {
protected:
    FormFixture();

    // Made and shown on demand, so a test can prepare the folder first.
    TForm1& Form();
    // Made, but its first frame not yet shown; Form() then shows it.
    TForm1& FormBeforeItShows();
    // The window goes, shown or not, as when the game ends.
    void CloseForm();

    std::vector<unsigned char> ReadFile(const char* name) const;
    void WriteFile(const char* name, const std::vector<unsigned char>& bytes) const;

    void Key(SDL_Keycode key, Uint16 modifiers = KMOD_NONE);
    // Handles what is waiting as the event loop does, e.g. what a gamepad
    // did since, then repaints if anything changed.
    void HandleEvents();
    // Runs the real event loop, timers and all, for that long; it then ends
    // for good, as after the close box, so this is a test's last step.
    void RunTheLoopFor(int milliseconds);
    void Press(int button, int x, int y);
    void Release(int button, int x, int y);
    // Fires the one running timer, as the loop does when its deadline passes.
    void FireTimer();
    // Plays the whole sequence back, until the player's turn.
    void ListenToTheEnd();
    Snapshot Screen();
    Rgb PadGround(int direction);

private:
    // First of the members, so the window, its sounds and its records are
    // gone before the folder is.
    testsupport::TempWorkingFolder workingFolder_{"pellamo-window"};

protected:
    // The test's own working folder, where the game keeps its files.
    const std::filesystem::path folder = workingFolder_.Path();
    // Error boxes are closed as soon as they show; this is how many did, and
    // what the game window showed behind the last one.
    int errorBoxes = 0;
    std::optional<Snapshot> behindLastBox;

private:
    std::unique_ptr<toolkit::Application> app_;
    std::unique_ptr<sound::PadSounds> sounds_;
    std::unique_ptr<TForm1> form_;
    bool shown_ = false;
};

}  // namespace pellamo::testing
