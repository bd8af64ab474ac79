/*
 * Presents the forms as a tree of application, windows and controls, and tells a listener what
 * changed in it. View, Children and Parent read the live forms, while told_ holds what the
 * listener last knew; ReportChanges compares the two and tells the difference. SetListener fills
 * told_ afresh for a new listener, and a window that is hidden or removed is dropped from it.
 * Requests go the other way: DoAction queues an SDL event, which IsClick recognises and Click
 * carries out.
 */
#include "toolkit/forms/AccessibleWindows.h"

#include <algorithm>

#include "toolkit/forms/Application.h"
#include "toolkit/forms/Form.h"

namespace pellamo::toolkit {

// The pointer is not owned: Remove must come before the form is destroyed, since lookups and
// reports follow it.
void AccessibleWindows::Add(Form& form) { forms_.push_back(&form); }

// The form leaves forms_ first, so the application's children are listed without it. A window the
// listener was never told of goes without a word.
void AccessibleWindows::Remove(Form& form) {
    std::erase(forms_, &form);
    if (listener_ == nullptr || !told_.contains(form.AccessibleId())) return;
    Forget(form.AccessibleId());
    ReportApplicationChildren();
}

void AccessibleWindows::SetListener(access::AccessibleEvents* listener) {
    if (listener == listener_) return;
    listener_ = listener;
    told_.clear();
    if (listener_ == nullptr) return;
    // What is already on screen is recorded, not reported, so the listener hears only of later
    // changes.
    for (const Form* form : forms_)
        if (form->Shown()) Baseline(*form);
    told_[access::ApplicationNode].children = Children(access::ApplicationNode);
}

void AccessibleWindows::Baseline(const Form& form) {
    ToldNode& window = told_[form.AccessibleId()];
    window.view = form.AccessibleView();
    window.children = Children(form.AccessibleId());
    for (const Control* control : form.Controls())
        if (auto view = form.AccessibleView(*control)) told_[control->AccessibleId()] = {std::move(*view), {}};
}

// The children are erased first because their list lives in the window's own entry.
void AccessibleWindows::Forget(access::NodeId window) {
    const auto found = told_.find(window);
    if (found == told_.end()) return;
    for (access::NodeId child : found->second.children) told_.erase(child);
    told_.erase(found);
}

void AccessibleWindows::ReportApplicationChildren() {
    TellChildrenChanges(access::ApplicationNode, told_[access::ApplicationNode], Children(access::ApplicationNode),
                        *listener_);
}

void AccessibleWindows::ReportChanges() {
    if (listener_ == nullptr) return;
    for (const Form* form : forms_) ReportChanges(*form);
}

// The window's states first (its activation), then each control's, the focus
// leaving one control before it reaches another, then which controls the
// window holds, and last the window's description and name: a handler's last
// word is what a screen reader speaks.
void AccessibleWindows::ReportChanges(const Form& form) {
    if (listener_ == nullptr) return;
    const access::NodeId id = form.AccessibleId();
    const auto found = told_.find(id);
    if (!form.Shown()) {
        if (found == told_.end()) return;
        Forget(id);
        ReportApplicationChildren();
        return;
    }
    if (found == told_.end()) {
        // The controls are recorded along with the window, so the next report finds only what
        // changes after this.
        Baseline(form);
        listener_->WindowShown(id);
        ReportApplicationChildren();
        return;
    }
    // This reference is used to the end, across erasing and adding entries, so told_ must be a
    // container that leaves its other elements in place.
    ToldNode& window = found->second;
    const access::NodeView windowNow = form.AccessibleView();
    TellStateChanges(id, window, windowNow, *listener_);

    struct Now {
        access::NodeId id;
        access::NodeView view;
    };
    std::vector<Now> controls;
    for (const Control* control : form.Controls())
        if (auto view = form.AccessibleView(*control)) controls.push_back({control->AccessibleId(), std::move(*view)});
    std::vector<access::NodeId> children;
    for (const Now& control : controls) children.push_back(control.id);
    // Gone since last told: nothing more to say of them.
    for (access::NodeId child : window.children)
        if (std::find(children.begin(), children.end(), child) == children.end()) told_.erase(child);
    for (const Now& control : controls) {
        // An existing entry is left alone by try_emplace, so it still holds the old view to
        // compare with.
        const auto [told, added] = told_.try_emplace(control.id, ToldNode{control.view, {}});
        if (added) continue;  // told of by the window's children below
        TellStateChanges(control.id, told->second, control.view, *listener_);
        TellPropertyChanges(control.id, told->second, control.view, *listener_);
    }
    // When the focus moves from the second control to the first, the loss belongs to the first
    // pass and the gain to the second, whatever their order in the form.
    for (const bool on : {false, true})
        for (const Now& control : controls)
            TellFocusChange(control.id, told_.at(control.id), control.view, on, *listener_);
    TellChildrenChanges(id, window, children, *listener_);
    TellPropertyChanges(id, window, windowNow, *listener_);
}

// The name as last recorded in told_, which may differ from the live one; empty for a node not
// recorded.
std::string AccessibleWindows::ToldName(access::NodeId node) const {
    const auto found = told_.find(node);
    return found != told_.end() ? found->second.view.name : std::string();
}

std::string AccessibleWindows::ApplicationName() const { return app_.Title(); }

// A form with a null control means the node is the window itself; a null form means that no form
// or control has this id.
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

// A control's parent is its window; anything else, even an unknown id, gets ApplicationNode.
access::NodeId AccessibleWindows::Parent(access::NodeId node) const {
    Control* control = nullptr;
    const Form* form = FormOf(node, &control);
    return form != nullptr && control != nullptr ? form->AccessibleId() : access::ApplicationNode;
}

namespace {

// SDL's number for the click event, registered when first needed.
Uint32 ClickEventType() {
    // Registered once, so DoAction and IsClick use the same number. SDL returns the largest Uint32
    // when it has none left, which DoAction tests for.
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
    // The id is sent rather than a pointer, so Click looks the control up again and finds nothing
    // if it has gone by then.
    event.user.code = static_cast<Sint32>(node);
    // True means queued, not yet clicked; SDL returns 0 for a filtered event and a negative number
    // on an error.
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
