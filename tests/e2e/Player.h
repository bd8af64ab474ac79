// Plays the game like a person: starts rounds and answers pads, each step
// waiting until the screen shows it took effect.
#pragma once

#include <vector>

#include <X11/Xlib.h>

#include "tests/e2e/PadWatcher.h"
#include "tests/support/GameLayout.h"
#include "tests/support/XDriver.h"

namespace pellamo::e2e {

enum class Hand { Keys, Clicks };

class Player {
public:
    Player(testsupport::XDriver& driver, Window window, PadWatcher& watcher);

    void StartWithKey(unsigned long keysym);
    void StartWithClick();
    // Answers one pad and waits until it has lit and gone back to rest, since the
    // game ignores an answer while the previous one is still lit. False when the
    // pad never lit.
    bool Answer(testsupport::Direction direction, Hand hand);
    // Answers each in turn; false at the first that did not light.
    bool AnswerAll(const std::vector<testsupport::Direction>& directions, Hand hand);
    // A whole round from the title screen: Return, read the notes, answer them all.
    // Returns the notes that were played; empty when the round did not go as expected.
    std::vector<testsupport::Direction> WinRound(Hand hand);

private:
    testsupport::XDriver& driver_;
    Window window_;
    PadWatcher& watcher_;
};

}  // namespace pellamo::e2e
