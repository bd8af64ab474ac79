/*
 * Gathers what the picture tests share: the list of embedded pictures paired with their file
 * names, the decoding of a picture's bytes, and the places where icons and sources are found. The
 * folders come from macros that the build must define.
 */
#include "window/art/tests/ArtFiles.h"

#include <cmath>
#include <stdexcept>

namespace pellamo::art::testing {

std::vector<ArtFile> AllArtFiles() {
    static const char* const DirectionNames[] = {"up", "right", "down", "left"};
    std::vector<ArtFile> files;
    // Relies on the codes running from 0 without a gap, as they also index DirectionNames.
    for (int direction = Up; direction <= Left; ++direction) {
        const std::string name = DirectionNames[direction];
        files.push_back({name + "_lit.bmp", ArrowPicture(direction, true)});
        files.push_back({name + "_rest.bmp", ArrowPicture(direction, false)});
    }
    files.push_back({"start.bmp", StartPicture()});
    files.push_back({"icon32.bmp", IconPicture(32)});
    files.push_back({"stop.bmp", StopPicture()});
    return files;
}

// Test names may not contain dots, so each one becomes an underscore.
std::string ArtFileTestName(const ::testing::TestParamInfo<ArtFile>& info) {
    std::string name = info.param.fileName;
    for (char& c : name)
        if (c == '.') c = '_';
    return name;
}

DecodedBmp Decode(Blob blob) { return DecodeBmp(blob.data, blob.size); }

DecodedPng ThemeIcon(int size) {
    const std::string side = std::to_string(size);
    return DecodePng(
        testsupport::ReadBytes(std::filesystem::path(PELLAMO_ART_ICON_DIR) / (side + "x" + side) / "pellamo.png"));
}

std::filesystem::path ScalableThemeIconFile() {
    return std::filesystem::path(PELLAMO_ART_ICON_DIR) / "scalable" / "pellamo.svg";
}

std::filesystem::path ArtSourceFolder() { return PELLAMO_ART_SOURCE_DIR; }

// A pixel must be near a side and near the top or bottom. At size 32 the reach is 4, so (3, 28) is
// in a corner and (3, 4) is not.
bool InIconCorner(int x, int y, int size) {
    // The corners are rounded with a radius of an eighth of the side.
    const int reach = static_cast<int>(std::ceil(size / 8.0));
    const bool nearLeftOrRight = x < reach || x >= size - reach;
    const bool nearTopOrBottom = y < reach || y >= size - reach;
    return nearLeftOrRight && nearTopOrBottom;
}

}  // namespace pellamo::art::testing
