// Every content of up to 4 bytes in both record files loads to the value its
// bytes give: file byte 0 is the low byte, byte 1 (for Best) the high byte,
// a byte the file lacks keeps the prior value's, and nothing from byte 2 on
// counts. Lengths 0 to 2 are tried whole; 3 and 4 bytes by a regular sample.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "records/Records.h"
#include "records/UniqueFd.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace pellamo::records {
namespace {

using testsupport::Bytes;
using testsupport::TempFolder;

struct Priors {
    std::int16_t best;
    std::uint8_t speed;
};

// Zero as the window starts, and two with every byte set differently, so a
// missing byte that is not kept, or one taken from the wrong place, shows.
constexpr Priors PriorsTable[] = {{0, 0}, {0x5AA5, 0xC3}, {-1, 0xFF}};
constexpr std::size_t PriorsCount = std::size(PriorsTable);

// Longer contents take every low byte with these high bytes: both ends and
// the sign change of Best, and steps between. That keeps the sweep to a few
// seconds where file calls are slow.
constexpr std::array<std::uint8_t, 16> HighBytesSampled = {0x00, 0x01, 0x02, 0x10, 0x3F, 0x40, 0x7E, 0x7F,
                                                           0x80, 0x81, 0xBF, 0xC0, 0xEF, 0xFD, 0xFE, 0xFF};

std::size_t ContentCount(std::size_t length) {
    switch (length) {
        case 0:
            return 1;
        case 1:
            return 256;
        case 2:
            return 65536;
        default:
            return 256 * HighBytesSampled.size();
    }
}

// Content number `index` of the given length. Its leading bytes come from the
// index; later bytes are scrambled from it, so they take every value and change
// with both leading bytes.
Bytes ContentNumbered(std::size_t index, std::size_t length) {
    const std::size_t leading = length <= 2 ? index : (index & 0xFF) | HighBytesSampled[index >> 8] << 8;
    const std::uint32_t scrambled = static_cast<std::uint32_t>(index) * 0x9E3779B1u;
    Bytes content(length);
    for (std::size_t i = 0; i < length; ++i) {
        content[i] = static_cast<std::uint8_t>((i < 2 ? leading : scrambled) >> (8 * i));
    }
    return content;
}

std::int16_t ExpectedBest(const Bytes& content, std::int16_t prior) {
    const auto priorBits = static_cast<std::uint16_t>(prior);
    const unsigned low = !content.empty() ? content[0] : priorBits & 0xFFu;
    const unsigned high = content.size() >= 2 ? content[1] : priorBits >> 8;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
}

std::uint8_t ExpectedSpeed(const Bytes& content, std::uint8_t prior) { return !content.empty() ? content[0] : prior; }

std::string Hex(const Bytes& bytes) {
    std::ostringstream text;
    text << std::hex;
    for (std::uint8_t byte : bytes) {
        text << (byte < 16 ? "0" : "") << static_cast<unsigned>(byte) << ' ';
    }
    return bytes.empty() ? "(empty)" : text.str();
}

// Holds a record file open so that each of the many contents costs two calls
// instead of a fresh open and close.
class HeldFile {
public:
    explicit HeldFile(const std::filesystem::path& path)
        : file_(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644)) {}
    bool IsOpen() const { return file_.IsOpen(); }
    bool Hold(const Bytes& content) {
        const auto size = static_cast<ssize_t>(content.size());
        return ::pwrite(file_.Get(), content.data(), content.size(), 0) == size && ::ftruncate(file_.Get(), size) == 0;
    }

private:
    UniqueFd file_;
};

class AllShortContents : public ::testing::TestWithParam<std::size_t> {};

TEST_P(AllShortContents, LoadTheValueTheirBytesGive) {
    const std::size_t length = GetParam();
    TempFolder folder;
    HeldFile recFile(folder / BestFileName);
    HeldFile speedFile(folder / SpeedFileName);
    ASSERT_TRUE(recFile.IsOpen() && speedFile.IsOpen());
    int mismatches = 0;
    std::string firstMismatch;
    for (std::size_t index = 0; index < ContentCount(length); ++index) {
        const Bytes content = ContentNumbered(index, length);
        // Both files hold the same bytes, so one load checks both layouts.
        ASSERT_TRUE(recFile.Hold(content) && speedFile.Hold(content));
        // Short contents depend on the priors, so they meet all of them; the
        // many longer ones take turns.
        const std::size_t firstPriors = length <= 1 ? 0 : index % PriorsCount;
        const std::size_t lastPriors = length <= 1 ? PriorsCount : firstPriors + 1;
        for (std::size_t p = firstPriors; p < lastPriors; ++p) {
            const Priors& priors = PriorsTable[p];
            std::int16_t best = priors.best;
            std::uint8_t speed = priors.speed;
            LoadRecords(best, speed, folder.Path());
            if (best == ExpectedBest(content, priors.best) && speed == ExpectedSpeed(content, priors.speed)) {
                continue;
            }
            if (mismatches++ == 0) {
                std::ostringstream text;
                text << "contents " << Hex(content) << "with priors " << priors.best << '/'
                     << static_cast<unsigned>(priors.speed) << " loaded Best " << best << ", Speed "
                     << static_cast<unsigned>(speed) << "; expected " << ExpectedBest(content, priors.best) << ", "
                     << static_cast<unsigned>(ExpectedSpeed(content, priors.speed));
                firstMismatch = text.str();
            }
        }
    }
    EXPECT_EQ(mismatches, 0) << "first: " << firstMismatch;
}

INSTANTIATE_TEST_SUITE_P(Lengths, AllShortContents, ::testing::Values(0, 1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::to_string(info.param) + "Bytes";
                         });

}  // namespace
}  // namespace pellamo::records
