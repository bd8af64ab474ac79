// Putting exact bytes in the game's record files and showing them in failures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pellamo::hardening {

using Bytes = std::vector<std::uint8_t>;

// Best -1: any won round beats it, so the first win saves.
inline const Bytes BestMinusOne = {0xFF, 0xFF, 0x00};
inline const Bytes BestZero = {0x00, 0x00, 0x00};
inline const Bytes SpeedThree = {0x03, 0x00, 0x00};
inline const Bytes SpeedFour = {0x04, 0x00, 0x00};

// Throws std::runtime_error when the file cannot be written whole.
void writeBytes(const std::filesystem::path& file, const Bytes& bytes);
// "FF FF 00", "(empty)", or "(missing)".
std::string describeFile(const std::filesystem::path& file);
// The folder's entries, sorted, without those the filter rejects.
std::vector<std::string> namesIn(const std::filesystem::path& folder,
                                 const std::function<bool(const std::string&)>& keep = {});

}  // namespace pellamo::hardening
