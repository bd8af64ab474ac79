// A rectangle on a form that can be drawn and clicked. Forms draw their
// controls in the order they were added, so later controls lie on top.
#pragma once

#include <functional>
#include <memory>

#include <SDL.h>

namespace pellamo::toolkit {

class Form;

class Control {
public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    int Left = 0, Top = 0, Width = 0, Height = 0;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

    // x and y are relative to the control's top-left corner.
    std::function<void(int button, int x, int y)> OnMouseDown, OnMouseUp;

    // The point is in form coordinates.
    bool Contains(int x, int y) const;
    // The form this control was added to, or null.
    Form* Owner() const { return form_; }

protected:
    // Ask the owning form to draw again after this control changed.
    void Invalidate();

    virtual void Paint(SDL_Renderer* renderer) const = 0;
    // Called once the control is on a form, so it can build what needs the
    // form's renderer (textures, the shared label font).
    virtual void Attached() {}

private:
    friend class Form;
    Form* form_ = nullptr;
    bool visible_ = true;
};

}  // namespace pellamo::toolkit
