// Where each control of the game window sits, in design pixels. TForm1 places
// its controls from this table, and tests and benchmarks read it, so that a
// pad moves in one place only.
#pragma once

#include <array>

namespace pellamo::layout {

struct Place {
    int Left, Top, Width, Height;
};

// The window's client area is square.
inline constexpr int ClientSize = 145;

inline constexpr Place Image1{56, 56, 35, 35};   // START, in the middle
inline constexpr Place Image2{56, 8, 35, 35};    // the Up pad
inline constexpr Place Image3{104, 56, 35, 35};  // the Right pad
inline constexpr Place Image4{56, 104, 35, 35};  // the Down pad
inline constexpr Place Image5{8, 56, 35, 35};    // the Left pad
// Picture1 ... Picture9 only hold the lit and resting arrows; they are never shown.
inline constexpr Place PictureHolder{8, 8, 35, 35};
inline constexpr Place Label1{56, 56, 35, 12};    // "LEVEL"
inline constexpr Place Label2{72, 72, 7, 12};     // the level number
inline constexpr Place Label3{100, 134, 42, 12};  // "LISTEN" or "PLAY"
inline constexpr Place Label4{104, 8, 35, 12};    // "Best:"
inline constexpr Place Label5{104, 24, 7, 12};    // the best level
inline constexpr Place Label6{18, 102, 13, 12};   // slower
inline constexpr Place Label8{21, 116, 7, 12};    // the speed number
inline constexpr Place Label7{18, 130, 13, 12};   // faster

// The pads by direction: Up, Right, Down, Left.
inline constexpr std::array<Place, 4> Pads = {Image2, Image3, Image4, Image5};

enum class Screen { Title, Round };

// The controls only one screen shows, and which; the pads show on both. The
// window shows and hides them in this order.
struct ScreenControl {
    const Place* place;
    Screen shownOn;
};
inline constexpr std::array<ScreenControl, 9> ScreenControls = {{
    {&Image1, Screen::Title},
    {&Label1, Screen::Round},
    {&Label2, Screen::Round},
    {&Label3, Screen::Round},
    {&Label4, Screen::Title},
    {&Label5, Screen::Title},
    {&Label6, Screen::Title},
    {&Label7, Screen::Title},
    {&Label8, Screen::Title},
}};

}  // namespace pellamo::layout
