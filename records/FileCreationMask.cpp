/*
 * Gets the umask by reading the status text into a fixed buffer and handing the filled part to a
 * parser that does no file access of its own.
 */
#include "records/FileCreationMask.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>

#include "records/ReadUpTo.h"
#include "records/UniqueFd.h"

namespace pellamo::records {
namespace {

constexpr std::string_view MaskField = "Umask:";
// The field sits near the top of the file; this is far more than it needs.
constexpr std::size_t StatusBytesRead = 4096;

}  // namespace

std::optional<mode_t> ParseFileCreationMask(std::string_view status) {
    std::size_t field = 0;
    // Compares at line starts only, so the same word inside a line does not match. After a final
    // newline `field` equals the size, which substr accepts, and the next find ends the search.
    while (status.substr(field, MaskField.size()) != MaskField) {
        field = status.find('\n', field);
        if (field == std::string_view::npos) {
            return std::nullopt;
        }
        ++field;
    }
    std::size_t at = field + MaskField.size();
    while (at < status.size() && (status[at] == '\t' || status[at] == ' ')) {
        ++at;
    }
    mode_t mask = 0;
    std::size_t digits = 0;
    for (; at < status.size() && status[at] >= '0' && status[at] <= '7'; ++at, ++digits) {
        mask = static_cast<mode_t>(mask * 8 + static_cast<mode_t>(status[at] - '0'));
        // Checked at each digit, so a long run cannot overflow: "0022" goes 0, 0, 2, 18.
        if (mask > 0777) {
            return std::nullopt;
        }
    }
    // The end of the text also ends the line. "0028" stops at the 8 and is refused.
    if (digits == 0 || (at < status.size() && status[at] != '\n')) {
        return std::nullopt;
    }
    return mask;
}

std::optional<mode_t> FileCreationMask() {
    UniqueFd status(::open("/proc/self/status", O_RDONLY | O_CLOEXEC));
    if (!status.IsOpen()) {
        return std::nullopt;
    }
    std::array<char, StatusBytesRead> text{};
    const std::size_t filled = ReadUpTo(status.Get(), text.data(), text.size());
    return ParseFileCreationMask(std::string_view(text.data(), filled));
}

}  // namespace pellamo::records
