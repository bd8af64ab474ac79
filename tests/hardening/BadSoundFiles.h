// Pad sound files a player might leave in the game's folder that the game
// cannot play: each writer makes one file (or a folder) at the given path.
#pragma once

#include <filesystem>

namespace pellamo::hardening {

void WriteEmptyFile(const std::filesystem::path& file);
// A good tone cut off halfway through its samples.
void WriteTruncatedWave(const std::filesystem::path& file);
// Bytes with no structure at all.
void WriteGarbage(const std::filesystem::path& file);
// A short file whose headers claim about 4 GiB.
void WriteHugeDeclaredSize(const std::filesystem::path& file);
// MPEG audio inside a WAV, which the game does not decode.
void WriteUnsupportedEncoding(const std::filesystem::path& file);
// PCM with no channels and a rate of zero: divisions by zero for a careless reader.
void WriteZeroChannelsAndRate(const std::filesystem::path& file);
// Files SDL would decode but the game must not: 2,400 frames at 1 Hz (40
// minutes; the 4,844-byte file that once took 2 GB to convert), nine
// channels, and one frame over ten seconds.
void WriteOneHertzRate(const std::filesystem::path& file);
void WriteNineChannels(const std::filesystem::path& file);
void WriteLongerThanTenSeconds(const std::filesystem::path& file);
void MakeFolderInstead(const std::filesystem::path& file);

}  // namespace pellamo::hardening
