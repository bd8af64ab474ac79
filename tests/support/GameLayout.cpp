/*
 * Takes a direction's name from the window's English screen reader names, indexed by its code.
 */
#include "tests/support/GameLayout.h"

#include "window/ScreenReaderNames.h"

namespace pellamo::testsupport {

const char* Name(Direction direction) {
    return EnglishScreenReaderNames.pads[static_cast<std::size_t>(Index(direction))];
}

}  // namespace pellamo::testsupport
