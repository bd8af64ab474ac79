// A fresh folder per test, so that record files from one case never leak
// into the next, plus small helpers to put exact bytes in and read them back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pellamo::records::testing {

using Bytes = std::vector<std::uint8_t>;

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void WriteBytes(const std::filesystem::path& file, const Bytes& bytes);
Bytes ReadBytes(const std::filesystem::path& file);

// Names in `folder`, sorted, so leftovers such as temporary files show up.
std::vector<std::string> ListNames(const std::filesystem::path& folder);

}  // namespace pellamo::records::testing
