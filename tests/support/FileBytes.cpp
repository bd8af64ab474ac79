/*
 * Moves whole files in and out as raw bytes, and turns files and folders into text that tests can
 * compare. ReadBytesIfAny is the base for reading bytes: ReadBytes turns its empty result into an
 * exception, and DescribeFile into "(missing)".
 */
#include "tests/support/FileBytes.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pellamo::testsupport {

void WriteBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Tested after the close, since a full disk may not show until the buffer is flushed.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::optional<Bytes> ReadBytesIfAny(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // Stream buffer iterators skip no whitespace, so bytes such as 0A and 20 survive.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes ReadBytes(const std::filesystem::path& file) {
    auto bytes = ReadBytesIfAny(file);
    if (!bytes) throw std::runtime_error("cannot read " + file.string());
    return std::move(*bytes);
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A stream that failed to open yields no characters, hence an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string DescribeFile(const std::filesystem::path& file) {
    const auto bytes = ReadBytesIfAny(file);
    if (!bytes) return "(missing)";
    if (bytes->empty()) return "(empty)";
    std::string text;
    for (std::uint8_t byte : *bytes) {
        // Two digits and the ending null fit: 255 gives "FF", 3 gives "03".
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        if (!text.empty()) text += ' ';
        text += hex;
    }
    return text;
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder,
                                 const std::function<bool(const std::string&)>& keep) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!keep || keep(name)) names.push_back(name);
    }
    // Directory order is unspecified, so sorting makes lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace pellamo::testsupport
