// The game's menu entry as the desktop reads it, from the source tree: the
// names the running game gives the desktop must be the entry's.
#pragma once

#include <string>

namespace pellamo::e2e {

// The entry's file name without ".desktop": its desktop id.
std::string DesktopEntryId();
// The value of key in the [Desktop Entry] group; empty when it is missing.
std::string DesktopEntryValue(const std::string& key);

}  // namespace pellamo::e2e
