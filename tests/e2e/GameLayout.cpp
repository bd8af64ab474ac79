/*
 * Turns a direction into its English word for messages, and any value outside the four into "?".
 */
#include "GameLayout.h"

namespace pellamo::e2e {

const char* name(Direction direction) {
    switch (direction) {
        case Direction::Up: return "Up";
        case Direction::Right: return "Right";
        case Direction::Down: return "Down";
        case Direction::Left: return "Left";
    }
    return "?";
}

}  // namespace pellamo::e2e
