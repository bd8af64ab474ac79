/*
 * Writes exact bytes to a file, renders a file's bytes as hex for failure messages, and lists a
 * folder's entry names in sorted order. A failed write throws, while a missing file becomes a text
 * of its own.
 */
#include "RecordBytes.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "TestFolder.h"

namespace pellamo::hardening {

void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after the close, because buffered bytes may fail to reach the disk until then.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string describeFile(const std::filesystem::path& file) {
    const auto bytes = e2e::readBytes(file);
    if (!bytes) return "(missing)";
    if (bytes->empty()) return "(empty)";
    std::string text;
    for (std::uint8_t byte : *bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        // The separator goes before each byte but the first: FF, FF, 00 becomes "FF FF 00".
        text += (text.empty() ? "" : " ") + std::string(hex);
    }
    return text;
}

std::vector<std::string> namesIn(const std::filesystem::path& folder,
                                 const std::function<bool(const std::string&)>& keep) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // An empty filter keeps every name.
        if (!keep || keep(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace pellamo::hardening
