// The game launch every outside-in probe takes from its command line.
#pragma once

#include "tests/support/GameProcess.h"

namespace pellamo::bench {

// --game BIN --work DIR --runtime DIR [--cache-home DIR] [--user NAME]. The
// display and the audio driver are passed on from our own environment; the
// game's cache folder (where it keeps the label font fontconfig found) is
// --cache-home, else one in the runtime folder (GameProcess.h); as another
// user (needs root), HOME is the user's home as a login would set it.
testsupport::GameLaunch LaunchFromOptions(int argc, char** argv);

}  // namespace pellamo::bench
