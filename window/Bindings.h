// Every way the player acts on the game, in one table: each action with the
// keys, the gamepad buttons and the window's control that do it, and when it
// acts. A gamepad or a key does exactly what a click on that control does, so
// a new binding is one more entry in a row.
#pragma once

#include <array>

#include "toolkit/input/Keys.h"
#include "toolkit/input/PadButtons.h"
#include "window/Layout.h"

namespace pellamo {

enum class Action {
    Start,
    AnswerUp,
    AnswerRight,
    AnswerDown,
    AnswerLeft,
    Slower,
    Faster,
    // Has a screen reader say the level, the best level and the speed.
    SayState,
};

// When a press acts; at any other time it does nothing, whichever input made
// it. Only the title screen shows START and the speed triangles, and the
// player answers only once the tune has played.
enum class ActsOn { TitleScreen, PlayersTurn, AnyTime };

struct Binding {
    // The control a left-button press works, by its place in the layout, and
    // so by its designed name; the action beside it is its role. Null for
    // none.
    const layout::Place* clicked;
    Action action;
    ActsOn actsOn;
    // Virtual keys (Keys.h) and pad buttons (PadButtons.h); 0 fills a row's
    // unused places.
    std::array<int, 2> keys;
    std::array<int, 2> padButtons;
};

// Beside the designed bindings (the mouse, Enter, Space and the arrows), for a
// player who cannot see the window: Page Up and Page Down work the speed
// triangles, and F1 has a screen reader say where the game stands. A pad's A
// (the south button) and Start do what Enter does, its D-pad and stick pushes
// what the arrows do.
inline constexpr std::array<Binding, 8> Bindings = {{
    {&layout::Image1,
     Action::Start,
     ActsOn::TitleScreen,
     {toolkit::VkReturn, toolkit::VkSpace},
     {toolkit::PadSouth, toolkit::PadStart}},
    {&layout::Image2, Action::AnswerUp, ActsOn::PlayersTurn, {toolkit::VkUp}, {toolkit::PadUp}},
    {&layout::Image3, Action::AnswerRight, ActsOn::PlayersTurn, {toolkit::VkRight}, {toolkit::PadRight}},
    {&layout::Image4, Action::AnswerDown, ActsOn::PlayersTurn, {toolkit::VkDown}, {toolkit::PadDown}},
    {&layout::Image5, Action::AnswerLeft, ActsOn::PlayersTurn, {toolkit::VkLeft}, {toolkit::PadLeft}},
    {&layout::Label6, Action::Slower, ActsOn::TitleScreen, {toolkit::VkPrior}, {}},
    {&layout::Label7, Action::Faster, ActsOn::TitleScreen, {toolkit::VkNext}, {}},
    {nullptr, Action::SayState, ActsOn::AnyTime, {toolkit::VkF1}, {}},
}};

// The row a key or a pad button is bound in, or null for one the game leaves
// alone.
const Binding* BindingForKey(int virtualKey);
const Binding* BindingForPadButton(int padButton);

// The direction an answer gives (Up ... Left), or -1 for an action that is no
// answer.
int AnsweredDirection(Action action);

}  // namespace pellamo
