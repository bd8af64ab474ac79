/*
 * Each lookup reads the entry file afresh and tracks which group the scan is in.
 */
#include "tests/e2e/DesktopEntry.h"

#include <filesystem>
#include <fstream>

namespace pellamo::e2e {

std::string DesktopEntryId() { return std::filesystem::path(PELLAMO_DESKTOP_ENTRY).stem().string(); }

std::string DesktopEntryValue(const std::string& key) {
    std::ifstream entry(PELLAMO_DESKTOP_ENTRY);
    std::string line;
    bool inMainGroup = false;
    while (std::getline(entry, line)) {
        if (!line.empty() && line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
        } else if (inMainGroup && line.rfind(key + "=", 0) == 0) {
            // The "=" must follow the key directly, so "Name" does not match a "Name[ja]=" line.
            return line.substr(key.size() + 1);
        }
    }
    return "";
}

}  // namespace pellamo::e2e
