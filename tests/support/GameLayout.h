// Where things are in the game's window, read from the window's own layout,
// and how their colours read.
#pragma once

#include <array>
#include <string>

#include <X11/keysym.h>

#include "game/GameState.h"
#include "game/GameTitle.h"
#include "tests/support/Screenshot.h"
#include "window/Layout.h"

namespace pellamo::testsupport {

inline constexpr int WindowSize = layout::ClientSize;
// The title the game gives its window and its error boxes.
using pellamo::GameTitle;

// The game's own direction codes, which also index its pads.
enum class Direction { Up = pellamo::Up, Right = pellamo::Right, Down = pellamo::Down, Left = pellamo::Left };
inline constexpr std::array<Direction, 4> AllDirections = {Direction::Up, Direction::Right, Direction::Down,
                                                           Direction::Left};

inline constexpr int Index(Direction direction) { return static_cast<int>(direction); }
// The pad's English name, as a screen reader says it.
const char* Name(Direction direction);

inline constexpr Rect AreaOf(const layout::Place& place) { return {place.Left, place.Top, place.Width, place.Height}; }

struct PadPlace {
    Rect area;
    unsigned long keysym;
    const char* soundFile;
};

inline constexpr std::array<PadPlace, 4> Pads = {{
    {AreaOf(layout::Image2), XK_Up, "1.wav"},
    {AreaOf(layout::Image3), XK_Right, "2.wav"},
    {AreaOf(layout::Image4), XK_Down, "3.wav"},
    {AreaOf(layout::Image5), XK_Left, "4.wav"},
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

inline constexpr Rect StartPicture = AreaOf(layout::Image1);
// Most of the START picture is purple; half of it proves it has been drawn.
inline constexpr int DrawnStartPixels = StartPicture.width * StartPicture.height / 2;
// Label areas: the text starts at the label's corner and is 12 px bold; the
// sizes are those of the texts the tests look for.
inline constexpr Rect BestWordLabel = {layout::Label4.Left, layout::Label4.Top, 41, 15};
inline constexpr Rect BestLevelLabel = {layout::Label5.Left, layout::Label5.Top, 41, 15};
inline constexpr Rect SpeedNumberLabel = {layout::Label8.Left, layout::Label8.Top, 14, 15};
inline constexpr Rect SlowerButton = {layout::Label6.Left, layout::Label6.Top, 14, 14};
inline constexpr Rect FasterButton = {layout::Label7.Left, layout::Label7.Top, 14, 14};
// Only "LISTEN" reaches this far right; "PLAY" ends before it.
inline constexpr Rect StatusTailArea = {layout::Label3.Left + 31, layout::Label3.Top, 14, 11};
inline constexpr Rect StatusHeadArea = {layout::Label3.Left, layout::Label3.Top, 28, 11};
inline constexpr Rect StatusArea = {layout::Label3.Left, layout::Label3.Top, WindowSize - layout::Label3.Left, 11};

inline constexpr Rgb RestingGround = art::tools::White;
inline constexpr Rgb LitGround = art::tools::LitLavender;

}  // namespace pellamo::testsupport
