/*
 * Builds an object's interface list afresh from its node and current view, and looks names up in
 * that same list, so what is listed and what can be found by name cannot drift apart.
 */
#include "toolkit/access/answers/ObjectInterfaces.h"

#include "toolkit/access/answers/AccessibleAnswers.h"
#include "toolkit/access/answers/ActionAnswers.h"
#include "toolkit/access/answers/ApplicationAnswers.h"
#include "toolkit/access/answers/ComponentAnswers.h"

namespace pellamo::toolkit::access {

std::vector<const InterfaceAnswers*> InterfacesOf(NodeId node, const NodeView& view) {
    std::vector<const InterfaceAnswers*> interfaces{&AccessibleAnswers()};
    interfaces.push_back(node == ApplicationNode ? &ApplicationAnswers() : &ComponentAnswers());
    // An empty action leaves the interface out, so looking it up by name then gives nullptr.
    if (node != ApplicationNode && !view.action.empty()) interfaces.push_back(&ActionAnswers());
    return interfaces;
}

const InterfaceAnswers* InterfaceNamed(NodeId node, const NodeView& view, std::string_view name) {
    for (const InterfaceAnswers* interface : InterfacesOf(node, view)) {
        if (name == interface->name) return interface;
    }
    return nullptr;
}

}  // namespace pellamo::toolkit::access
