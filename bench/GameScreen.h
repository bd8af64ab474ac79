// Where things are in the game's 145 x 145 window, as the probes read it.
#pragma once

#include <X11/keysym.h>

#include <array>

#include "XProbe.h"

namespace pellamo::bench {

constexpr int WindowSize = 145;
constexpr Area StartPictureArea{56, 56, 35, 35};
// Most of the START picture is purple; half of it proves it has been drawn.
constexpr int DrawnStartPixels = 35 * 35 / 2;
// The status label: only "LISTEN" reaches the tail area, "PLAY" ends before it.
constexpr Area StatusHead{100, 134, 28, 11};
constexpr Area StatusTail{131, 134, 14, 11};

struct Pad {
    int probeX, probeY;  // inside the pad's frame, where only its ground shows
    unsigned long keysym;
};
// Up, Right, Down, Left, as the game numbers directions.
constexpr std::array<Pad, 4> Pads = {{
    {56 + 4, 8 + 4, XK_Up},
    {104 + 4, 56 + 4, XK_Right},
    {56 + 4, 104 + 4, XK_Down},
    {8 + 4, 56 + 4, XK_Left},
}};

}  // namespace pellamo::bench
