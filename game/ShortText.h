// Texts the game shows ("Lv.12 成功", "3") are built on the stack so that no
// handler touches the heap during play.
#pragma once

#include <charconv>
#include <cstddef>
#include <string_view>

namespace pellamo {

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
