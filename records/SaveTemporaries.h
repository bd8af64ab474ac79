// The temporary files a save writes before renaming them over a record. Their
// names follow a pattern that is the game's own, and each is held locked while
// a save uses it, so that a start can clear what a killed save left behind
// without ever touching a player's file or a save in progress.
#pragma once

#include <filesystem>
#include <string_view>

#include "records/UniqueFd.h"

namespace pellamo::records {

// Creates a new, empty, locked file next to `target`, named
// ".<record>.pellamo-save-XXXXXX", and puts its path in `name`. The lock lasts
// until the descriptor is closed. Not open when no such file can be made.
UniqueFd CreateSaveTemporary(const std::filesystem::path& target, std::filesystem::path& name);

// True for exactly the names CreateSaveTemporary gives the temporaries of
// `recordName`.
bool IsSaveTemporaryName(std::string_view name, std::string_view recordName);

// Removes from `folder` the temporaries of `recordName` that are regular files
// of ours and that no save holds. Best effort: what cannot be removed stays.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder, std::string_view recordName);

}  // namespace pellamo::records
