// Exact bytes for the game's record files.
#pragma once

#include "tests/support/FileBytes.h"

namespace pellamo::hardening {

using testsupport::Bytes;

// Best -1: any won round beats it, so the first win saves.
inline const Bytes BestMinusOne = {0xFF, 0xFF, 0x00};
inline const Bytes BestZero = {0x00, 0x00, 0x00};
inline const Bytes SpeedThree = {0x03, 0x00, 0x00};
inline const Bytes SpeedFour = {0x04, 0x00, 0x00};

}  // namespace pellamo::hardening
