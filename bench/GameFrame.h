// One look at the whole game window, read the way the outside-in probes need
// it: which pad is lit, which screen shows, whether the game waits for answers.
#pragma once

#include <functional>
#include <vector>

#include <X11/Xlib.h>

#include "tests/support/GameLayout.h"
#include "tests/support/Screenshot.h"
#include "tests/support/XDriver.h"

namespace pellamo::bench {

class Frame {
public:
    Frame(testsupport::XDriver& x, Window window);
    bool Valid() const;
    // The direction whose pad is lit, or -1.
    int LitPad() const;
    bool TitleScreen() const;
    bool WaitsForPlayer() const;

private:
    int Purplish(const testsupport::Rect& area) const;
    testsupport::Screenshot shot_;
};

// Looks every 2 ms until a frame is wanted; throws std::runtime_error naming
// what after 20 s.
Frame WaitForFrame(testsupport::XDriver& probe, Window window, const std::function<bool(const Frame&)>& wanted,
                   const char* what);

// The pads that light, in order, until the status says PLAY with every pad
// at rest; throws std::runtime_error when nothing played.
std::vector<int> ReadTune(testsupport::XDriver& probe, Window window);

}  // namespace pellamo::bench
