// Which AT-SPI interfaces an object has: Accessible always, then Application
// for the application itself or Component for the rest, and Action for a
// control with an action. In this order GetInterfaces lists them, and a call
// that names no interface is tried on them.
#pragma once

#include <string_view>
#include <vector>

#include "toolkit/access/answers/InterfaceAnswers.h"

namespace pellamo::toolkit::access {

std::vector<const InterfaceAnswers*> InterfacesOf(NodeId node, const NodeView& view);
// The object's interface of that name; nullptr when it has none.
const InterfaceAnswers* InterfaceNamed(NodeId node, const NodeView& view, std::string_view name);

}  // namespace pellamo::toolkit::access
