// The committed pictures, the generator that draws them and the bytes built
// into the program must never drift apart.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "ArtFiles.h"
#include "PngReader.h"

namespace pellamo::art::testing {
namespace {

namespace fs = std::filesystem;

// The generator's two output folders inside window/art.
const char* const kGeneratedFolders[] = {"pictures", "icons"};

std::set<fs::path> FilesUnder(const fs::path& root) {
    std::set<fs::path> files;
    for (const char* folder : kGeneratedFolders) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root));
    }
    return files;
}

class GeneratorOutput : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pellamo-art-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        output = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        if (!output.empty()) fs::remove_all(output, ignored);
    }

    fs::path output;
};

TEST_F(GeneratorOutput, IsByteIdenticalToTheCommittedFiles) {
    const std::string command = std::string("'") + PELLAMO_MAKE_ART + "' '" + output.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::set<fs::path> generated = FilesUnder(output);
    EXPECT_EQ(generated, FilesUnder(ArtSourceFolder())) << "the same files, no more, no fewer";
    EXPECT_FALSE(generated.empty());
    for (const fs::path& file : generated)
        EXPECT_TRUE(ReadWholeFile(output / file) == ReadWholeFile(ArtSourceFolder() / file)) << file;
}

class EmbeddedPicture : public ::testing::TestWithParam<ArtFile> {};

TEST_P(EmbeddedPicture, HoldsExactlyTheCommittedFile) {
    const Blob blob = GetParam().blob;
    ASSERT_NE(blob.data, nullptr);
    const std::vector<std::uint8_t> embedded(blob.data, blob.data + blob.size);
    EXPECT_TRUE(embedded == ReadWholeFile(ArtSourceFolder() / "pictures" / GetParam().fileName));
}

INSTANTIATE_TEST_SUITE_P(Art, EmbeddedPicture, ::testing::ValuesIn(AllArtFiles()), ArtFileTestName);

class ThemeIcon : public ::testing::TestWithParam<int> {};

TEST_P(ThemeIcon, IsAValidPngOfTheSamePixelsAsTheEmbeddedIcon) {
    const int size = GetParam();
    const std::string side = std::to_string(size);
    const DecodedPng png = DecodePng(ReadWholeFile(ArtSourceFolder() / "icons" / (side + "x" + side) / "pellamo.png"));
    const DecodedBmp bmp = Decode(IconBlob(size));
    ASSERT_EQ(png.width, size);
    ASSERT_EQ(png.height, size);
    EXPECT_TRUE(png.pixels == bmp.pixels);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThemeIcon, ::testing::ValuesIn(kIconSizes));

}  // namespace
}  // namespace pellamo::art::testing
