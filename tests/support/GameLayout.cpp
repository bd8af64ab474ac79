/*
 * Turns a direction into its name as text; a value outside the four cases falls through the switch
 * to "?".
 */
#include "tests/support/GameLayout.h"

namespace pellamo::testsupport {

const char* Name(Direction direction) {
    switch (direction) {
        case Direction::Up:
            return "Up";
        case Direction::Right:
            return "Right";
        case Direction::Down:
            return "Down";
        case Direction::Left:
            return "Left";
    }
    return "?";
}

}  // namespace pellamo::testsupport
