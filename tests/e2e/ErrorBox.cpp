/*
 * Drives and inspects the game's error box from outside, through the X server and the stderr file.
 * WaitForErrorBox gives the window that CloseWithReturn dismisses and whose capture StopRedPixels
 * and ShowsText can judge. The waiting functions poll, while the pixel checks look at one capture
 * once, so it must be taken after the box is drawn.
 */
#include "tests/e2e/ErrorBox.h"

#include <climits>
#include <memory>

#include <SDL.h>
#include <SDL_ttf.h>
#include <X11/keysym.h>

#include "tests/support/FileBytes.h"
#include "tests/support/GameFolder.h"
#include "tests/support/GameLayout.h"
#include "toolkit/forms/ErrorBox.h"
#include "toolkit/text/LabelFont.h"
#include "toolkit/text/MessageText.h"

namespace pellamo::e2e {

using namespace testsupport;

std::optional<Window> WaitForErrorBox(XDriver& x, Clock::duration timeout) {
    return x.WaitForWindow(GameTitle, timeout, [&](Window candidate) {
        const Rect size = x.Geometry(candidate);
        // Both windows share the title, so size alone tells them apart: a box of exactly 145 x 145
        // would be passed over.
        if (size.width == WindowSize && size.height == WindowSize) return false;
        // Mapped is not yet drawn: an unpainted box has one colour, a drawn
        // one has its white, the text's black, the sign's red and the button.
        const Screenshot shot = x.Capture(candidate);
        return shot.DistinctColours(shot.Area()) > 2;
    });
}

bool CloseWithReturn(XDriver& x, Window box) {
    x.PressKey(XK_Return);
    return PollUntil([&] { return !x.IsViewableNow(box); }, LongWait);
}

bool StderrSays(const std::filesystem::path& stderrFile, const std::string& message) {
    const std::string line = "Pellamo: " + message;
    // The file is read afresh on each poll, and a match anywhere in it counts, even inside a
    // longer line.
    return PollUntil([&] { return ReadText(stderrFile).find(line) != std::string::npos; }, LongWait);
}

std::string CannotCreate(const std::string& fileName) { return "ファイル " + fileName + " を作成できません."; }

Point OkButtonMiddle(const Rect& boxSize) {
    using toolkit::ErrorBox;
    return {boxSize.width / 2, boxSize.height - ErrorBox::Margin - ErrorBox::ButtonHeight / 2};
}

int StopRedPixels(const Screenshot& box) {
    // White also has a high red value, but fails on green and blue.
    return box.Count(box.Area(), [](Rgb c) { return c.r > 180 && c.g < 80 && c.b < 80; });
}

bool ShowsText(const Screenshot& box, const std::string& text) {
    const toolkit::LabelFont font(toolkit::LabelFontRequest(), TTF_STYLE_NORMAL);
    const std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> drawn(
        toolkit::RenderMessageText(font.Get(), text, INT_MAX), SDL_FreeSurface);
    // The lambda below reads one byte per pixel, zero being the ground; another depth would be
    // misread.
    if (drawn->format->BitsPerPixel != 8) return false;
    auto ink = [&](int x, int y) { return static_cast<const Uint8*>(drawn->pixels)[y * drawn->pitch + x] != 0; };
    const Rect& area = box.Area();
    const Rgb black{0, 0, 0}, white{255, 255, 255};
    for (int top = area.y; top + drawn->h <= area.y + area.height; ++top) {
        // The last fitting place is included: text 40 wide in an area 100 wide is tried at offsets
        // 0 to 60.
        for (int left = area.x; left + drawn->w <= area.x + area.width; ++left) {
            bool same = true;
            for (int y = 0; same && y < drawn->h; ++y)
                for (int x = 0; same && x < drawn->w; ++x)
                    same = box.At(left + x, top + y) == (ink(x, y) ? black : white);
            if (same) return true;
        }
    }
    return false;
}

}  // namespace pellamo::e2e
