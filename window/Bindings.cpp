#include "window/Bindings.h"

#include <algorithm>

#include "game/GameState.h"

namespace pellamo {

namespace {

const Binding* RowHolding(std::array<int, 2> Binding::*codes, int code) {
    // 0 is no key and no pad button, and fills the rows' unused places.
    if (code == 0) return nullptr;
    for (const Binding& binding : Bindings) {
        const std::array<int, 2>& held = binding.*codes;
        if (std::find(held.begin(), held.end(), code) != held.end()) return &binding;
    }
    return nullptr;
}

}  // namespace

const Binding* BindingForKey(int virtualKey) { return RowHolding(&Binding::keys, virtualKey); }

const Binding* BindingForPadButton(int padButton) { return RowHolding(&Binding::padButtons, padButton); }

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
