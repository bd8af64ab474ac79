// org.a11y.atspi.Cache at its own path: an empty cache, which clients may be
// given, since they ask every object themselves.
#pragma once

#include <dbus/dbus.h>

#include <string_view>

#include "toolkit/access/answers/Asked.h"

namespace pellamo::toolkit::access {

inline constexpr const char* CacheInterface = "org.a11y.atspi.Cache";

// Null when the cache has no such method.
MessagePtr AnswerCache(DBusMessage& call, std::string_view member);

}  // namespace pellamo::toolkit::access
