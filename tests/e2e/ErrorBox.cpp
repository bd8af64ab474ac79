#include "ErrorBox.h"

#include <X11/keysym.h>

#include "GameLayout.h"
#include "TestFolder.h"

namespace pellamo::e2e {

std::optional<Window> waitForErrorBox(XDriver& x, Clock::duration timeout) {
    return x.waitForWindow(GameTitle, timeout, [&](Window candidate) {
        const Rect size = x.geometry(candidate);
        return size.width != WindowSize || size.height != WindowSize;
    });
}

bool closeWithReturn(XDriver& x, Window box) {
    const Rect size = x.geometry(box);
    x.focus(box, size.width / 2, size.height / 2);
    x.pressKey(XK_Return);
    return pollUntil([&] { return !x.isViewable(box); }, LongWait);
}

bool stderrSays(const std::filesystem::path& stderrFile, const std::string& message) {
    const std::string line = "Pellamo: " + message;
    return pollUntil([&] { return readText(stderrFile).find(line) != std::string::npos; }, LongWait);
}

std::string cannotCreate(const std::string& fileName) { return "ファイル " + fileName + " を作成できません."; }

}  // namespace pellamo::e2e
