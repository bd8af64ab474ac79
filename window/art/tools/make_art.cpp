// Draws every picture of the game and writes them under the given folder:
// pictures/*.bmp (embedded into the program, the 32-pixel window icon among
// them) and, for the desktop's icon theme, icons/<N>x<N>/pellamo.png and
// icons/scalable/pellamo.svg. The build runs it for the icons, which are
// installed from the build folder; the pictures are committed, and a test
// keeps them byte-identical to this program's output (target art_refresh).
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "window/art/tools/ArrowPictures.h"
#include "window/art/tools/BmpFile.h"
#include "window/art/tools/IconPictures.h"
#include "window/art/tools/PngFile.h"
#include "window/art/tools/ScalableIcon.h"
#include "window/art/tools/StartPicture.h"
#include "window/art/tools/StopPicture.h"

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
    static const char* const DirectionNames[] = {"up", "right", "down", "left"};
    for (int direction = 0; direction < 4; ++direction) {
        const std::string name = DirectionNames[direction];
        WriteFile(folder / (name + "_lit.bmp"), EncodeIndexedBmp(DrawArrowPicture(direction, true)));
        WriteFile(folder / (name + "_rest.bmp"), EncodeIndexedBmp(DrawArrowPicture(direction, false)));
    }
    WriteFile(folder / "start.bmp", EncodeIndexedBmp(DrawStartPicture()));
    WriteFile(folder / "stop.bmp", EncodeTrueColourBmp(DrawStopPicture()));
}

void WriteIcons(const fs::path& pictures, const fs::path& themeIcons) {
    const std::string windowSide = std::to_string(WindowIconSize);
    WriteFile(pictures / ("icon" + windowSide + ".bmp"), EncodeTrueColourBmp(DrawIcon(WindowIconSize)));
    for (int size : IconSizes) {
        const std::string side = std::to_string(size);
        WriteFile(themeIcons / (side + "x" + side) / "pellamo.png", EncodePng(DrawThemeIcon(size)));
    }
    const std::string svg = DrawScalableIcon();
    WriteFile(themeIcons / "scalable" / "pellamo.svg", std::vector<std::uint8_t>(svg.begin(), svg.end()));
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
