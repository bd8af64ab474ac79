// The program's windows and their controls as the tree a screen reader reads
// (access/AccessibleTree.h): the application, its shown windows, and in each
// the controls that have a role. Every form adds itself while it lives. The
// listener is set only while a screen reader listens; until then no change is
// reported anywhere, and nothing here costs more than a null pointer's test.
//
// What is reported is derived, never composed by the setters: the tree keeps
// the last view it told the screen reader of for each object, and whenever
// something may have changed compares it with the view now and reports what
// differs (ViewChanges.h). A window entering the tree is reported shown, with
// its objects as they are then; one leaving it changes the application's
// children.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <SDL.h>

#include "toolkit/access/AccessibleTree.h"
#include "toolkit/forms/ViewChanges.h"

namespace pellamo::toolkit {

class Application;
class Control;
class Form;

class AccessibleWindows final : public access::AccessibleTree {
public:
    explicit AccessibleWindows(const Application& app) : app_(app) {}

    void Add(Form& form);
    void Remove(Form& form);

    // A new listener starts from the tree as it is then: nothing before is
    // reported to it.
    void SetListener(access::AccessibleEvents* listener);
    access::AccessibleEvents* Listener() const { return listener_; }
    // After each event and timer: what changed meanwhile in every window, so
    // that a handler that changes a name twice is heard once, with the last.
    void ReportChanges();
    // What changed in this form, now: as its frame is presented, and as the
    // desktop gives it the keyboard or takes it away.
    void ReportChanges(const Form& form);
    // The name a screen reader was last told for the object; empty for none.
    std::string ToldName(access::NodeId node) const;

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
    // The form's objects as they are now, told of nothing.
    void Baseline(const Form& form);
    void Forget(access::NodeId window);
    void ReportApplicationChildren();

    const Application& app_;
    std::vector<Form*> forms_;
    access::AccessibleEvents* listener_ = nullptr;
    // While a listener is set: each object in the tree, the application too,
    // as the listener was last told of it.
    std::map<access::NodeId, ToldNode> told_;
};

}  // namespace pellamo::toolkit
