/*
 * Answers GetItems with an array that carries its full element signature but no elements, and any
 * other member with null.
 */
#include "toolkit/access/answers/CacheAnswers.h"

#include "toolkit/access/BusArguments.h"

namespace pellamo::toolkit::access {

MessagePtr AnswerCache(DBusMessage& call, std::string_view member) {
    if (member != "GetItems") return nullptr;
    DBusMessageIter it;
    MessagePtr reply = NewReply(call, it);
    Container(it, DBUS_TYPE_ARRAY, "((so)(so)(so)iiassusau)", [](DBusMessageIter&) {});
    return reply;
}

}  // namespace pellamo::toolkit::access
