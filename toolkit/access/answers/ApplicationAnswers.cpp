#include "toolkit/access/answers/ApplicationAnswers.h"

namespace pellamo::toolkit::access {
namespace {

// The project's version, from CMake, so a release changes it in one place.
constexpr const char* ToolkitVersion = PELLAMO_TOOLKIT_VERSION;
// The AT-SPI version whose interfaces these are.
constexpr const char* AtspiVersion = "2.1";

bool AppendProperty(DBusMessageIter& it, const Asked& asked, std::string_view property) {
    // The toolkit is the program's own and goes by the program's name, which
    // the tree already gives, so the name is written only where the program
    // names itself.
    if (property == "ToolkitName") return AppendTextProperty(it, asked.tree.ApplicationName());
    if (property == "Version") return AppendTextProperty(it, ToolkitVersion);
    if (property == "AtspiVersion") return AppendTextProperty(it, AtspiVersion);
    if (property == "Id") return AppendIntProperty(it, asked.application.id);
    return false;
}

Answer AnswerMethod(const Asked& asked, std::string_view member) {
    DBusMessageIter it;
    MessagePtr reply = NewReply(asked.call, it);
    if (member == "GetLocale") {
        AppendString(it, Locale);
    } else if (member == "GetApplicationBusAddress") {
        // Empty: clients stay on the accessibility bus rather than open a
        // peer-to-peer connection to the game.
        AppendString(it, "");
    } else {
        return {};
    }
    return {std::move(reply), {}};
}

}  // namespace

const InterfaceAnswers& ApplicationAnswers() {
    static const InterfaceAnswers answers{
        ApplicationInterface,
        {"ToolkitName", "Version", "AtspiVersion", "Id"},
        AppendProperty,
        AnswerMethod,
    };
    return answers;
}

}  // namespace pellamo::toolkit::access
