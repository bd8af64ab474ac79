// Texts the game shows ("Lv.12 成功", "3") are built on the stack so that no
// handler touches the heap during play.
#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "game/GameState.h"

namespace pellamo {

namespace detail {

// The decimal texts of 0 to MaxLevel, made at compile time, so that showing a
// level costs the same at 500 as at 0.
struct NumberText {
    char digits[4];
    std::size_t length;
};

constexpr std::array<NumberText, MaxLevel + 1> MakeNumberTexts() {
    std::array<NumberText, MaxLevel + 1> texts{};
    for (int value = 0; value <= MaxLevel; ++value) {
        char reversed[4] = {};
        std::size_t length = 0;
        int rest = value;
        do {
            reversed[length++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest > 0);
        for (std::size_t i = 0; i < length; ++i) texts[value].digits[i] = reversed[length - 1 - i];
        texts[value].length = length;
    }
    return texts;
}

inline constexpr std::array<NumberText, MaxLevel + 1> NumberTexts = MakeNumberTexts();

}  // namespace detail

class ShortText {
public:
    ShortText& Append(std::string_view text) {
        for (char c : text) {
            if (length_ < sizeof buffer_) buffer_[length_++] = c;
        }
        return *this;
    }

    // Plain decimal: a minus sign when negative, no leading zeros or spaces.
    ShortText& AppendNumber(int value) {
        if (value >= 0 && value <= MaxLevel && length_ + 4 <= sizeof buffer_) {
            const detail::NumberText& text = detail::NumberTexts[static_cast<std::size_t>(value)];
            std::memcpy(buffer_ + length_, text.digits, sizeof text.digits);
            length_ += text.length;
            return *this;
        }
        // Other numbers (a Best from an edited file) are rare: convert them.
        char digits[12];
        auto result = std::to_chars(digits, digits + sizeof digits, value);
        return Append(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
    }

    std::string_view View() const { return std::string_view(buffer_, length_); }

private:
    char buffer_[40];
    std::size_t length_ = 0;
};

inline ShortText DecimalText(int value) { return ShortText().AppendNumber(value); }

inline ShortText LevelText(int level) { return ShortText().Append("Lv.").AppendNumber(level); }

}  // namespace pellamo
