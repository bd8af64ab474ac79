// Pad sound files a player might leave in the game's folder that the game
// cannot play: each writer makes one file (or a folder) at the given path.
#pragma once

#include <filesystem>

namespace pellamo::hardening {

void writeEmptyFile(const std::filesystem::path& file);
// A good tone cut off halfway through its samples.
void writeTruncatedWave(const std::filesystem::path& file);
// Bytes with no structure at all.
void writeGarbage(const std::filesystem::path& file);
// A short file whose headers claim about 4 GiB.
void writeHugeDeclaredSize(const std::filesystem::path& file);
// MPEG audio inside a WAV, which the game does not decode.
void writeUnsupportedEncoding(const std::filesystem::path& file);
// PCM with no channels and a rate of zero: divisions by zero for a careless reader.
void writeZeroChannelsAndRate(const std::filesystem::path& file);
// Files SDL would decode but the game must not: 2,400 frames at 1 Hz (40
// minutes; the 4,844-byte file that once took 2 GB to convert), nine
// channels, and one frame over ten seconds.
void writeOneHertzRate(const std::filesystem::path& file);
void writeNineChannels(const std::filesystem::path& file);
void writeLongerThanTenSeconds(const std::filesystem::path& file);
void makeFolderInstead(const std::filesystem::path& file);

}  // namespace pellamo::hardening
