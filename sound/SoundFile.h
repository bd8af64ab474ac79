// Reading a pad sound file into memory without trusting what is on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pellamo::sound {

// No pad sound needs more; a larger file is refused rather than read.
inline constexpr std::size_t MaxSoundFileBytes = 16u * 1024u * 1024u;

// The whole file, or nothing when it is missing, is not a regular file, is
// empty or is larger than MaxSoundFileBytes.
std::vector<std::uint8_t> ReadSoundFile(const char* fileName);

}  // namespace pellamo::sound
