// Draws every picture of the game and writes them under the given folder:
// pictures/*.bmp (embedded into the program, the 32-pixel window icon among
// them) and icons/<N>x<N>/pellamo.png (for the desktop's icon theme). Run it on window/art to refresh the
// committed files; a test keeps those byte-identical to this program's output.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ArrowPictures.h"
#include "BmpFile.h"
#include "IconPictures.h"
#include "PngFile.h"
#include "StartPicture.h"
#include "StopPicture.h"

namespace {

namespace fs = std::filesystem;
using namespace pellamo::art::tools;

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WritePictures(const fs::path& folder) {
    static const char* const kDirectionNames[] = {"up", "right", "down", "left"};
    for (int direction = 0; direction < 4; ++direction) {
        const std::string name = kDirectionNames[direction];
        WriteFile(folder / (name + "_lit.bmp"), EncodeIndexedBmp(DrawArrowPicture(direction, true)));
        WriteFile(folder / (name + "_rest.bmp"), EncodeIndexedBmp(DrawArrowPicture(direction, false)));
    }
    WriteFile(folder / "start.bmp", EncodeIndexedBmp(DrawStartPicture()));
    WriteFile(folder / "stop.bmp", EncodeTrueColourBmp(DrawStopPicture()));
}

void WriteIcons(const fs::path& pictures, const fs::path& themeIcons) {
    for (int size : kIconSizes) {
        const RgbImage icon = DrawIcon(size);
        const std::string side = std::to_string(size);
        if (size == kWindowIconSize) WriteFile(pictures / ("icon" + side + ".bmp"), EncodeTrueColourBmp(icon));
        WriteFile(themeIcons / (side + "x" + side) / "pellamo.png", EncodePng(icon));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const fs::path output = argv[1];
        WritePictures(output / "pictures");
        WriteIcons(output / "pictures", output / "icons");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_art: %s\n", error.what());
        return 1;
    }
    return 0;
}
