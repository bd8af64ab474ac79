// Where things are in the game's 145 x 145 window and how their colours read.
#pragma once

#include <X11/keysym.h>

#include <array>
#include <string>

#include "tests/support/Screenshot.h"

namespace pellamo::testsupport {

inline constexpr int WindowSize = 145;
inline const std::string GameTitle = "Pellamo";

enum class Direction { Up = 0, Right = 1, Down = 2, Left = 3 };
inline constexpr std::array<Direction, 4> AllDirections = {Direction::Up, Direction::Right, Direction::Down,
                                                           Direction::Left};

inline constexpr int Index(Direction direction) { return static_cast<int>(direction); }
const char* Name(Direction direction);

struct PadPlace {
    Rect area;
    unsigned long keysym;
    const char* soundFile;
};

inline constexpr std::array<PadPlace, 4> Pads = {{
    {{56, 8, 35, 35}, XK_Up, "1.wav"},
    {{104, 56, 35, 35}, XK_Right, "2.wav"},
    {{56, 104, 35, 35}, XK_Down, "3.wav"},
    {{8, 56, 35, 35}, XK_Left, "4.wav"},
}};

inline constexpr const PadPlace& Pad(Direction direction) { return Pads[static_cast<std::size_t>(Index(direction))]; }

// (x+4, y+4) is inside the pad's 2-pixel frame and outside its arrow: only the
// ground colour shows there. (x+1, y+4) is on the frame, which tells a resting
// pad from a white spot where no pad is drawn at all.
inline constexpr int ProbeInset = 4;
inline constexpr int FrameInset = 1;
struct PadProbe {
    int groundX, frameX, y;
};
inline constexpr PadProbe Probe(Direction direction) {
    const Rect& area = Pad(direction).area;
    return {area.x + ProbeInset, area.x + FrameInset, area.y + ProbeInset};
}
// The strip from the frame probe to the ground probe: one small read per pad.
inline constexpr Rect ProbeStrip(Direction direction) {
    return {Probe(direction).frameX, Probe(direction).y, ProbeInset - FrameInset + 1, 1};
}
inline int CentreX(const Rect& area) { return area.x + area.width / 2; }
inline int CentreY(const Rect& area) { return area.y + area.height / 2; }

inline constexpr Rect StartPicture = {56, 56, 35, 35};
// Most of the START picture is purple; half of it proves it has been drawn.
inline constexpr int DrawnStartPixels = 35 * 35 / 2;
// Label areas: the text starts at the label's corner and is 12 px bold.
inline constexpr Rect BestLevelLabel = {104, 24, 41, 15};
inline constexpr Rect SpeedNumberLabel = {21, 116, 14, 15};
inline constexpr Rect SlowerButton = {18, 102, 14, 14};
inline constexpr Rect FasterButton = {18, 130, 14, 14};
// Only "LISTEN" reaches this far right; "PLAY" ends before it.
inline constexpr Rect StatusTailArea = {131, 134, 14, 11};
inline constexpr Rect StatusHeadArea = {100, 134, 28, 11};
inline constexpr Rect StatusArea = {100, 134, 45, 11};

inline constexpr Rgb RestingGround = {255, 255, 255};
inline constexpr Rgb LitGround = {210, 210, 255};

}  // namespace pellamo::testsupport
