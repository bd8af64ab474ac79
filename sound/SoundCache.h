// The decoded sound of each pad, kept while its file stays the same, so that
// a round does not read and decode the same file at every note.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "sound/SoundFile.h"

namespace pellamo::sound {

class SoundCache {
public:
    // The samples to play for direction, in the device format: the cached ones
    // when its file is the one decoded last time, freshly decoded ones when the
    // file changed, the fallback tone when it is missing or unusable. The file
    // is opened and checked every time, so a replacement is heard at once.
    // The reference stays valid until the next call for the same direction.
    const std::vector<std::int16_t>& SamplesFor(int direction);

private:
    struct Entry {
        std::optional<FileIdentity> identity;
        // Nothing when that version of the file could not be decoded.
        std::optional<std::vector<std::int16_t>> samples;
    };
    std::array<Entry, 4> entries_;
};

}  // namespace pellamo::sound
