// Reading a pad sound file into memory without trusting what is on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "records/UniqueFd.h"

namespace pellamo::sound {

// "1.wav" for Up (0) ... "4.wav" for Left (3); "" for any other number, which
// therefore sounds the fallback tone.
const char* SoundFileName(int direction);

// No pad sound needs more (ten seconds of 16-bit stereo at 96 kHz fit);
// a larger file is refused rather than read.
inline constexpr std::size_t MaxSoundFileBytes = 4u * 1024u * 1024u;

// What tells one version of a file from another without reading it: a
// replaced file has a new inode, an edited one a new size or change time.
// The change time, not the modification time: `cp -p` or `touch -r` can set
// the latter back to what it was, nothing can set back the former.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t changedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

// A pad file opened for reading; usable only when it is a regular file that
// is neither empty nor larger than MaxSoundFileBytes.
class SoundFile {
public:
    explicit SoundFile(const char* fileName);

    bool Usable() const { return usable_; }
    // Only meaningful when Usable().
    const FileIdentity& Identity() const { return identity_; }
    // The whole file, or nothing when it is not usable or cannot be read.
    std::vector<std::uint8_t> ReadAll() const;

private:
    records::UniqueFd fd_;
    bool usable_ = false;
    FileIdentity identity_;
};

}  // namespace pellamo::sound
