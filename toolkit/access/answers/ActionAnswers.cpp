/*
 * Offers an object's single action, always under index 0, by name and for activation. AnswerMethod
 * checks the index before it builds a reply, so the branches after it need not look at it again.
 * DoAction does not act itself: it returns the node beside the reply, which leaves the action to
 * the caller.
 */
#include "toolkit/access/answers/ActionAnswers.h"

namespace pellamo::toolkit::access {
namespace {

bool AppendProperty(DBusMessageIter& it, const Asked&, std::string_view property) {
    if (property == "NActions") return AppendIntProperty(it, 1);
    return false;
}

// The methods that name an action by its index, of which there is only 0.
bool TakesIndex(std::string_view member) {
    // A method missing from this list is answered without its argument being read.
    return member == "GetName" || member == "GetLocalizedName" || member == "GetDescription" ||
           member == "GetKeyBinding" || member == "DoAction";
}

Answer AnswerMethod(const Asked& asked, std::string_view member) {
    std::int32_t index = 0;
    // DoAction with 0 goes on; with 1, or with a string, it gets the wrong-arguments error.
    // GetActions takes no index and skips the read.
    if (TakesIndex(member) && (!ReadArgs(asked.call, DBUS_TYPE_INT32, &index, DBUS_TYPE_INVALID) || index != 0)) {
        return {WrongArguments(asked.call), {}};
    }
    DBusMessageIter it;
    MessagePtr reply = NewReply(asked.call, it);
    if (member == "GetName" || member == "GetLocalizedName") {
        AppendString(it, asked.view.action);
    } else if (member == "GetDescription" || member == "GetKeyBinding") {
        AppendString(it, "");
    } else if (member == "GetActions") {
        // An array of one struct with three strings, the same texts that GetName, GetDescription
        // and GetKeyBinding give singly.
        Container(it, DBUS_TYPE_ARRAY, "(sss)", [&](DBusMessageIter& actions) {
            Container(actions, DBUS_TYPE_STRUCT, nullptr, [&](DBusMessageIter& action) {
                AppendString(action, asked.view.action);
                AppendString(action, "");
                AppendString(action, "");
            });
        });
    } else if (member == "DoAction") {
        // The answer has to go before the action is done, so it says
        // whether the control takes clicks now.
        AppendBool(it, asked.view.states.Has(State::Sensitive));
        // The only answer here that names a node; the others leave that field empty, so nothing is
        // activated for them.
        return {std::move(reply), asked.node};
    } else {
        return {};
    }
    return {std::move(reply), {}};
}

}  // namespace

const InterfaceAnswers& ActionAnswers() {
    static const InterfaceAnswers answers{ActionInterface, {"NActions"}, AppendProperty, AnswerMethod};
    return answers;
}

}  // namespace pellamo::toolkit::access
