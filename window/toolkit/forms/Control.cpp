/*
 * Passes a control's repaint requests and its destruction on to its form, if any.
 */
#include "window/toolkit/forms/Control.h"

#include "window/toolkit/forms/Form.h"

namespace pellamo::toolkit {

Control::~Control() {
    if (form_ != nullptr) {
        form_->Remove(*this);
    }
}

void Control::SetVisible(bool visible) {
    if (visible_ == visible) {
        return;
    }
    visible_ = visible;
    Invalidate();
}

// Right and bottom edges lie outside: Left 10 with Width 5 covers x 10 to 14.
bool Control::Contains(int x, int y) const { return x >= Left && x < Left + Width && y >= Top && y < Top + Height; }

void Control::Invalidate() {
    if (form_ != nullptr) {
        form_->Invalidate();
    }
}

}  // namespace pellamo::toolkit
