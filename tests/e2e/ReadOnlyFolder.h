// Makes a folder the game really cannot write to. Root ignores permission bits,
// so as root the folder becomes a read-only tmpfs, or failing that the game runs
// as "nobody" in a 0555 folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/GameProcess.h"
#include "tests/support/LaunchAs.h"

namespace pellamo::e2e {

class ReadOnlyFolder {
public:
    // folder must exist and be empty; runtimeFolder is the game's XDG_RUNTIME_DIR,
    // which must stay usable by whoever the game runs as.
    ReadOnlyFolder(const std::filesystem::path& folder, const std::filesystem::path& runtimeFolder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Ready() const { return ready_; }
    // Which way was taken, or why none worked.
    const std::string& Description() const { return description_; }
    // Runs the game as the user this way needs.
    void Adjust(testsupport::GameLaunch& launch) const;

private:
    bool TryReadOnlyMount();
    bool TryNobody();
    bool TryPermissionBits();

    std::filesystem::path folder_;
    std::filesystem::path runtimeFolder_;
    bool mounted_ = false;
    // Set when the game must run as nobody.
    std::optional<testsupport::UserIds> nobody_;
    bool ready_ = false;
    std::string description_;
};

}  // namespace pellamo::e2e
