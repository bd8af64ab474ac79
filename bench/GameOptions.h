// The game launch every outside-in probe takes from its command line.
#pragma once

#include "tests/support/GameProcess.h"

namespace pellamo::bench {

// --game BIN --work DIR --runtime DIR [--user NAME]. The display and the audio
// driver are passed on from our own environment; as another user (needs
// root), HOME is the user's home as a login would set it.
testsupport::GameLaunch LaunchFromOptions(int argc, char** argv);

}  // namespace pellamo::bench
