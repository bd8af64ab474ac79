// How many physical pixels the game draws for each of its design pixels, from
// what the desktop says. Pure, so that every strange value can be tried in a
// unit test without a display.
#pragma once

#include <optional>
#include <string>

namespace pellamo::toolkit {

// What the desktop said, as the raw text it was given in; nullopt where it
// said nothing.
struct DesktopScaleHints {
    std::optional<std::string> gdkScale;  // the GDK_SCALE environment variable
    std::optional<std::string> xftDpi;    // the Xft.dpi X resource
};

struct PixelSize {
    int width = 0, height = 0;
};

// The whole-number scale the desktop asks for: GDK_SCALE where it is a whole
// number of at least 1, otherwise Xft.dpi / 96 rounded down, and 1 where
// neither gives an answer. Values that are not plain decimal numbers are
// ignored as if unset; huge ones come back huge (see FittingScale).
int WantedScale(const DesktopScaleHints& hints);

// The largest scale up to `wanted` at which a design of this size still fits
// into the usable area; 1 when the area is unknown or not even scale 1 fits.
int FittingScale(int wanted, PixelSize design, PixelSize usable);

inline int ChooseScale(const DesktopScaleHints& hints, PixelSize design, PixelSize usable) {
    return FittingScale(WantedScale(hints), design, usable);
}

}  // namespace pellamo::toolkit
