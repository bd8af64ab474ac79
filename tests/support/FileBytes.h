// Exact bytes in and out of files, and what a folder holds, for tests that
// check what the game wrote or left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pellamo::testsupport {

using Bytes = std::vector<std::uint8_t>;

// Throws std::runtime_error when the file cannot be written whole.
void WriteBytes(const std::filesystem::path& file, const Bytes& bytes);
// Throws std::runtime_error when the file cannot be read.
Bytes ReadBytes(const std::filesystem::path& file);
// The file's bytes, or nothing when it cannot be read.
std::optional<Bytes> ReadBytesIfAny(const std::filesystem::path& file);
// The file's text; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);
// "FF FF 00", "(empty)", or "(missing)", for failure messages.
std::string DescribeFile(const std::filesystem::path& file);

// The folder's entries, sorted so leftovers such as temporary files show up,
// without those the filter rejects. Throws std::filesystem::filesystem_error
// when the folder cannot be read, so a check of it cannot pass by accident.
std::vector<std::string> NamesIn(const std::filesystem::path& folder,
                                 const std::function<bool(const std::string&)>& keep = {});

}  // namespace pellamo::testsupport
