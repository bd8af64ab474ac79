#include "toolkit/forms/AccessibleWindows.h"

#include <algorithm>

#include "toolkit/forms/Application.h"
#include "toolkit/forms/Form.h"

namespace pellamo::toolkit {

void AccessibleWindows::Add(Form& form) { forms_.push_back(&form); }

void AccessibleWindows::Remove(Form& form) {
    const bool wasShown = std::find(forms_.begin(), forms_.end(), &form) != forms_.end() && form.Shown();
    std::erase(forms_, &form);
    if (wasShown && listener_ != nullptr) listener_->ChildrenChanged(access::ApplicationNode);
}

void AccessibleWindows::ReportChanges() {
    if (listener_ == nullptr) return;
    for (Form* form : forms_) form->ReportNameChange();
}

std::string AccessibleWindows::ApplicationName() const { return app_.Title(); }

Form* AccessibleWindows::FormOf(access::NodeId node, Control** control) const {
    *control = nullptr;
    for (Form* form : forms_) {
        if (form->AccessibleId() == node) return form;
        for (Control* each : form->Controls()) {
            if (each->AccessibleId() == node) {
                *control = each;
                return form;
            }
        }
    }
    return nullptr;
}

std::optional<access::NodeView> AccessibleWindows::View(access::NodeId node) const {
    if (node == access::ApplicationNode) {
        access::NodeView view;
        view.role = access::Role::Application;
        view.name = app_.Title();
        return view;
    }
    Control* control = nullptr;
    const Form* form = FormOf(node, &control);
    if (form == nullptr) return std::nullopt;
    return control != nullptr ? form->AccessibleView(*control) : form->AccessibleView();
}

std::vector<access::NodeId> AccessibleWindows::Children(access::NodeId node) const {
    std::vector<access::NodeId> children;
    if (node == access::ApplicationNode) {
        // The windows on screen: a hidden one is not there for the player either.
        for (const Form* form : forms_)
            if (form->Shown()) children.push_back(form->AccessibleId());
        return children;
    }
    Control* control = nullptr;
    const Form* form = FormOf(node, &control);
    if (form == nullptr || control != nullptr) return children;
    for (const Control* each : form->Controls())
        if (each->Accessible()) children.push_back(each->AccessibleId());
    return children;
}

access::NodeId AccessibleWindows::Parent(access::NodeId node) const {
    Control* control = nullptr;
    const Form* form = FormOf(node, &control);
    return form != nullptr && control != nullptr ? form->AccessibleId() : access::ApplicationNode;
}

namespace {

// SDL's number for the click event, registered when first needed.
Uint32 ClickEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

}  // namespace

// The request comes while the loop waits; the click is done from the loop, as
// the mouse's is, so that the timers and the drawing it starts are seen to.
bool AccessibleWindows::DoAction(access::NodeId node) {
    Control* control = nullptr;
    FormOf(node, &control);
    if (control == nullptr || !control->Visible()) return false;
    const std::optional<access::NodeView> view = control->Accessible();
    if (!view || view->action.empty() || ClickEventType() == static_cast<Uint32>(-1)) return false;
    SDL_Event event{};
    event.type = ClickEventType();
    event.user.code = static_cast<Sint32>(node);
    return SDL_PushEvent(&event) == 1;
}

bool AccessibleWindows::IsClick(const SDL_Event& event) {
    return event.type >= SDL_USEREVENT && event.type == ClickEventType();
}

void AccessibleWindows::Click(const SDL_Event& event) {
    Control* control = nullptr;
    Form* form = FormOf(static_cast<access::NodeId>(event.user.code), &control);
    // Gone or hidden since it was asked for: nothing to press.
    if (control == nullptr || !control->Visible()) return;
    form->SetAccessibleFocus(*control);
    control->Click();
}

}  // namespace pellamo::toolkit
