// A fresh temporary folder per game run: the game's working folder, its
// runtime folder for the lock, and room for logs. Kept on failure for a look
// afterwards.
#pragma once

#include <filesystem>

#include "tests/support/TempFolder.h"

namespace pellamo::testsupport {

class GameFolder {
public:
    explicit GameFolder(const std::string& prefix = "pellamo-e2e");

    const std::filesystem::path& Root() const { return root_.Path(); }
    // The game's working folder: records and sounds live here.
    std::filesystem::path Work() const { return Root() / "work"; }
    // XDG_RUNTIME_DIR for the game, mode 0700 as the lock expects.
    std::filesystem::path Runtime() const { return Root() / "runtime"; }
    std::filesystem::path File(const char* name) const { return Root() / name; }

    void Keep() { root_.Keep(); }

private:
    TempFolder root_;
};

}  // namespace pellamo::testsupport
