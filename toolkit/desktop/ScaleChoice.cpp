#include "toolkit/desktop/ScaleChoice.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace pellamo::toolkit {
namespace {

// Far beyond any screen, and small enough that design sizes times it cannot
// overflow an int; FittingScale brings it down to what fits.
constexpr int Saturation = 1 << 16;
constexpr int DotsPerInchAtScale1 = 96;

std::string_view Trimmed(std::string_view text) {
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The digits' value, held at Saturation once it gets there.
int SaturatedValue(std::string_view digits) {
    int value = 0;
    for (char c : digits) {
        value = std::min(Saturation, value * 10 + (c - '0'));
    }
    return value;
}

// A whole number: digits only, surrounding blanks allowed.
std::optional<int> WholeNumber(std::string_view text) {
    text = Trimmed(text);
    if (!AllDigits(text)) {
        return std::nullopt;
    }
    return SaturatedValue(text);
}

// The whole part of a decimal number such as "192" or "144.5"; the fraction
// never changes dpi / 96 rounded down, so it only has to be well formed.
std::optional<int> WholePartOfDecimal(std::string_view text) {
    text = Trimmed(text);
    const auto point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    if (!AllDigits(whole)) {
        return std::nullopt;
    }
    if (point != std::string_view::npos && !AllDigits(text.substr(point + 1))) {
        return std::nullopt;
    }
    return SaturatedValue(whole);
}

}  // namespace

int WantedScale(const DesktopScaleHints& hints) {
    if (hints.gdkScale) {
        if (const auto scale = WholeNumber(*hints.gdkScale); scale && *scale >= 1) {
            return *scale;
        }
    }
    if (hints.xftDpi) {
        if (const auto dpi = WholePartOfDecimal(*hints.xftDpi)) {
            return std::max(1, *dpi / DotsPerInchAtScale1);
        }
    }
    return 1;
}

int FittingScale(int wanted, PixelSize design, PixelSize usable) {
    if (wanted <= 1 || design.width <= 0 || design.height <= 0 || usable.width <= 0 || usable.height <= 0) {
        return 1;
    }
    const int fits = std::min(usable.width / design.width, usable.height / design.height);
    return std::max(1, std::min(wanted, fits));
}

}  // namespace pellamo::toolkit
