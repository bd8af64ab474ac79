/*
 * Gives each test its own directory under the system's temporary path and deletes it with
 * everything inside when the object goes out of scope. The helpers write and read whole files as
 * raw bytes and throw on failure, so a broken setup is not mistaken for a test result. Cleanup
 * instead swallows its errors, since a destructor must not throw.
 */
#include "TempFolder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <cstdlib>

namespace pellamo::records::testing {

TempFolder::TempFolder()
{
    // mkdtemp replaces the six X's in place, so it needs a writable buffer, which then holds the
    // real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "pellamo-records-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    // Tests make folders read-only; give write access back so removal works
    // for an ordinary user too.
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        if (it->is_directory(ignored)) {
            // The iterator enters a directory only on the next increment, so access is restored
            // before its contents are visited.
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::filesystem::path& file, const Bytes& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

Bytes ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> ListNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting lets callers compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace pellamo::records::testing
