// org.freedesktop.DBus.Properties on the tree's objects: Get and GetAll read
// the properties of the object's own interfaces; Set takes only the Id the
// registry gives the application.
#pragma once

#include <string_view>

#include "toolkit/access/answers/Asked.h"

namespace pellamo::toolkit::access {

// `application` is the one `asked` reads, which Set may change.
MessagePtr AnswerProperties(const Asked& asked, std::string_view member, ServedApplication& application);

}  // namespace pellamo::toolkit::access
