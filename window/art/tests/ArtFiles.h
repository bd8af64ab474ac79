#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameState.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFolder.h"
#include "window/art/Art.h"
#include "window/art/tests/BmpReader.h"
#include "window/art/tests/PngReader.h"

namespace pellamo::art::testing {

// The direction codes (Up, Right, Down, Left) are the game's own.
inline constexpr int IconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// One embedded picture and the committed file it was made from.
struct ArtFile {
    std::string fileName;  // inside window/art/pictures
    Blob blob;
};

// Names the case in test output instead of dumping the struct's bytes.
inline void PrintTo(const ArtFile& file, std::ostream* out) { *out << file.fileName; }

// "up_lit.bmp" names its case up_lit_bmp.
std::string ArtFileTestName(const ::testing::TestParamInfo<ArtFile>& info);

// Every picture Art.h hands out, each once.
std::vector<ArtFile> AllArtFiles();

DecodedBmp Decode(Blob blob);

// The desktop's icon at `size`, as the build draws and installs it.
DecodedPng ThemeIcon(int size);

// The desktop's scalable icon, as the build draws and installs it.
std::filesystem::path ScalableThemeIconFile();

// The committed window/art folder of the source tree.
std::filesystem::path ArtSourceFolder();

// Whether the pixel (x, y) of a size x size desktop icon lies in one of the
// corner squares that its rounded corners cut into.
bool InIconCorner(int x, int y, int size);

}  // namespace pellamo::art::testing
