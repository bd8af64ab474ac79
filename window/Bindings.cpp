/*
 * Finds the row of the Bindings table that holds a key or a pad button, through one search shared
 * by both inputs, and maps the answering actions to directions. The rows returned live in the
 * constexpr table, so a caller may keep the pointer.
 */
#include "window/Bindings.h"

#include <algorithm>

#include "game/GameState.h"

namespace pellamo {

namespace {

const std::array<int, 2>& KeysOf(const Binding& binding) { return binding.keys; }
const std::array<int, 2>& PadButtonsOf(const Binding& binding) { return binding.padButtons; }

template <class CodesOf>
const Binding* RowHolding(CodesOf codesOf, int code) {
    // 0 is no key and no pad button, and fills the rows' unused places.
    if (code == 0) return nullptr;
    // The first match wins, so a code entered in two rows would reach only the earlier one.
    for (const Binding& binding : Bindings) {
        const std::array<int, 2>& held = codesOf(binding);
        if (std::find(held.begin(), held.end(), code) != held.end()) return &binding;
    }
    return nullptr;
}

}  // namespace

const Binding* BindingForKey(int virtualKey) { return RowHolding(KeysOf, virtualKey); }

const Binding* BindingForPadButton(int padButton) { return RowHolding(PadButtonsOf, padButton); }

int AnsweredDirection(Action action) {
    switch (action) {
        case Action::AnswerUp:
            return Up;
        case Action::AnswerRight:
            return Right;
        case Action::AnswerDown:
            return Down;
        case Action::AnswerLeft:
            return Left;
        default:
            return -1;
    }
}

}  // namespace pellamo
