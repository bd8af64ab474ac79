#include "SoundCache.h"

#include "FallbackTone.h"
#include "PadSounds.h"
#include "WaveDecoding.h"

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
        entry.samples = DecodeWave(file.ReadAll());
        entry.identity = file.Identity();
    }
    return entry.samples ? *entry.samples : FallbackTone();
}

}  // namespace pellamo::sound
