// The committed pictures, the generator that draws them and the bytes built
// into the program must never drift apart.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "window/art/tests/ArtFiles.h"
#include "window/art/tests/PngReader.h"

namespace pellamo::art::testing {
namespace {

namespace fs = std::filesystem;

// The generator's pictures are committed; its icons are drawn at build time.
std::set<fs::path> PicturesUnder(const fs::path& root) {
    std::set<fs::path> files;
    if (!fs::exists(root / "pictures")) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root / "pictures"))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root));
    return files;
}

TEST(GeneratorOutput, IsByteIdenticalToTheCommittedPictures) {
    const testsupport::TempFolder output("pellamo-art");
    const std::string command = std::string("'") + PELLAMO_MAKE_ART + "' '" + output.Path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::set<fs::path> generated = PicturesUnder(output.Path());
    EXPECT_EQ(generated, PicturesUnder(ArtSourceFolder())) << "the same files, no more, no fewer";
    EXPECT_FALSE(generated.empty());
    for (const fs::path& file : generated)
        EXPECT_TRUE(testsupport::ReadBytes(output.Path() / file) == testsupport::ReadBytes(ArtSourceFolder() / file))
            << file;
}

// Drawing twice gives the same bytes, which the reproducible package needs.
TEST(GeneratorOutput, IconsAreTheSameEveryTime) {
    const testsupport::TempFolder output("pellamo-art");
    const std::string command = std::string("'") + PELLAMO_MAKE_ART + "' '" + output.Path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (int size : IconSizes) {
        const std::string side = std::to_string(size);
        const fs::path icon = fs::path(side + "x" + side) / "pellamo.png";
        EXPECT_TRUE(testsupport::ReadBytes(output.Path() / "icons" / icon) ==
                    testsupport::ReadBytes(fs::path(PELLAMO_ART_ICON_DIR) / icon))
            << icon;
    }
    EXPECT_TRUE(testsupport::ReadBytes(output.Path() / "icons/scalable/pellamo.svg") ==
                testsupport::ReadBytes(ScalableThemeIconFile()));
}

class EmbeddedPicture : public ::testing::TestWithParam<ArtFile> {};

TEST_P(EmbeddedPicture, HoldsExactlyTheCommittedFile) {
    const Blob blob = GetParam().blob;
    ASSERT_NE(blob.data, nullptr);
    const std::vector<std::uint8_t> embedded(blob.data, blob.data + blob.size);
    EXPECT_TRUE(embedded == testsupport::ReadBytes(ArtSourceFolder() / "pictures" / GetParam().fileName));
}

INSTANTIATE_TEST_SUITE_P(Art, EmbeddedPicture, ::testing::ValuesIn(AllArtFiles()), ArtFileTestName);

// The desktop icon of the window icon's size is the same picture with its
// corners rounded off (the frame follows them round).
TEST(WindowIcon, HasTheSamePixelsAsTheDesktopIconOfItsSizeSaveTheRoundedCorners) {
    const DecodedPng png = ThemeIcon(32);
    const DecodedBmp bmp = Decode(IconPicture(32));
    ASSERT_EQ(png.width, 32);
    ASSERT_EQ(png.height, 32);
    int cornerPixelsCut = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (!InIconCorner(x, y, 32)) {
                EXPECT_EQ(png.AlphaAt(x, y), 255) << x << "," << y;
                EXPECT_EQ(png.ColourAt(x, y), bmp.ColourAt(x, y)) << x << "," << y;
            } else if (png.AlphaAt(x, y) == 0) {
                ++cornerPixelsCut;
            }
        }
    }
    EXPECT_GT(cornerPixelsCut, 0);
}

}  // namespace
}  // namespace pellamo::art::testing
