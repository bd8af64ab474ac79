#include "ArtFiles.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pellamo::art::testing {

std::vector<ArtFile> AllArtFiles() {
    static const char* const kDirectionNames[] = {"up", "right", "down", "left"};
    std::vector<ArtFile> files;
    for (int direction = kUp; direction <= kLeft; ++direction) {
        const std::string name = kDirectionNames[direction];
        files.push_back({name + "_lit.bmp", ArrowPicture(direction, true)});
        files.push_back({name + "_rest.bmp", ArrowPicture(direction, false)});
    }
    files.push_back({"start.bmp", StartPicture()});
    files.push_back({"icon32.bmp", IconPicture(32)});
    files.push_back({"stop.bmp", StopPicture()});
    return files;
}

std::string ArtFileTestName(const ::testing::TestParamInfo<ArtFile>& info) {
    std::string name = info.param.fileName;
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
}

DecodedBmp Decode(Blob blob) { return DecodeBmp(blob.data, blob.size); }

DecodedPng ThemeIcon(int size) {
    const std::string side = std::to_string(size);
    return DecodePng(ReadWholeFile(ArtSourceFolder() / "icons" / (side + "x" + side) / "pellamo.png"));
}

std::filesystem::path ArtSourceFolder() { return PELLAMO_ART_SOURCE_DIR; }

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace pellamo::art::testing
