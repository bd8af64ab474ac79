// The program's windows and their controls as the tree a screen reader reads
// (access/AccessibleTree.h): the application, its shown windows, and in each
// the controls that have a role. Every form adds itself while it lives. The
// listener is set only while a screen reader listens; until then no change is
// reported anywhere, and nothing here costs more than a null pointer's test.
#pragma once

#include <string>
#include <vector>

#include <SDL.h>

#include "toolkit/access/AccessibleTree.h"

namespace pellamo::toolkit {

class Application;
class Control;
class Form;

class AccessibleWindows final : public access::AccessibleTree {
public:
    explicit AccessibleWindows(const Application& app) : app_(app) {}

    void Add(Form& form);
    void Remove(Form& form);

    void SetListener(access::AccessibleEvents* listener) { listener_ = listener; }
    // After each event and timer: the windows whose names changed meanwhile
    // report them, once each.
    void ReportChanges();
    access::AccessibleEvents* Listener() const { return listener_; }

    // A screen reader's click, queued as an SDL event (DoAction), is done
    // here when the event loop takes it: the control is pressed as by the
    // mouse and keeps the focus.
    static bool IsClick(const SDL_Event& event);
    void Click(const SDL_Event& event);

    std::string ApplicationName() const override;
    std::optional<access::NodeView> View(access::NodeId node) const override;
    std::vector<access::NodeId> Children(access::NodeId node) const override;
    access::NodeId Parent(access::NodeId node) const override;
    bool DoAction(access::NodeId node) override;

    // The form with this id, or the form holding the control with this id
    // (then *control is set); null for neither.
    Form* FormOf(access::NodeId node, Control** control) const;

private:
    const Application& app_;
    std::vector<Form*> forms_;
    access::AccessibleEvents* listener_ = nullptr;
};

}  // namespace pellamo::toolkit
