#include "sound/SoundCache.h"

#include <new>

#include "sound/FallbackTone.h"
#include "sound/SoundFile.h"
#include "sound/WaveDecoding.h"

namespace pellamo::sound {

const std::vector<std::int16_t>& SoundCache::SamplesFor(int direction) {
    if (direction < 0 || direction >= static_cast<int>(entries_.size())) return FallbackTone();
    Entry& entry = entries_[static_cast<std::size_t>(direction)];
    const SoundFile file(SoundFileName(direction));
    if (!file.Usable()) {
        entry = {};  // frees the samples of a file that is gone
        return FallbackTone();
    }
    if (entry.identity != file.Identity()) {
        entry.samples.reset();
        // Kept even when decoding fails, so a bad file costs one attempt, not
        // one at every note.
        entry.identity = file.Identity();
        try {
            entry.samples = DecodeWave(file.ReadAll());
        } catch (const std::bad_alloc&) {
            // A sound problem never reaches the error box: the tone plays.
        }
    }
    return entry.samples ? *entry.samples : FallbackTone();
}

}  // namespace pellamo::sound
