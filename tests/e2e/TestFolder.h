// A fresh temporary folder per test: the game's working folder, its runtime
// folder for the lock, and room for logs. Kept on failure for a look afterwards.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace pellamo::e2e {

class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }
    // The game's working folder: records and sounds live here.
    std::filesystem::path work() const { return root_ / "work"; }
    // XDG_RUNTIME_DIR for the game, mode 0700 as the lock expects.
    std::filesystem::path runtime() const { return root_ / "runtime"; }
    std::filesystem::path file(const char* name) const { return root_ / name; }

    void keep() { keep_ = true; }

private:
    std::filesystem::path root_;
    bool keep_ = false;
};

// The file's bytes, or nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& file);
std::string readText(const std::filesystem::path& file);

}  // namespace pellamo::e2e
