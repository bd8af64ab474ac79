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

// Collects paths relative to root, so that sets taken from two different roots can be compared
// directly. A folder that does not exist adds nothing.
std::set<fs::path> FilesUnder(const fs::path& root) {
    std::set<fs::path> files;
    for (const char* folder : kGeneratedFolders) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), root));
    }
    return files;
}

// Gives each test its own empty temporary folder and removes it afterwards, also when the test has
// failed.
class GeneratorOutput : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pellamo-art-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so output can be set only after it
        // succeeds. If it fails, the test body does not run.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        output = pattern;
    }
    void TearDown() override {
        // With an error code, remove_all reports a failed removal there instead of throwing.
        std::error_code ignored;
        // Empty when SetUp could not create the folder, and then there is nothing to remove.
        if (!output.empty()) fs::remove_all(output, ignored);
    }

    fs::path output;
};

TEST_F(GeneratorOutput, IsByteIdenticalToTheCommittedFiles) {
    // The quotes keep a path with spaces together as one argument.
    const std::string command = std::string("'") + PELLAMO_MAKE_ART + "' '" + output.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const std::set<fs::path> generated = FilesUnder(output);
    EXPECT_EQ(generated, FilesUnder(ArtSourceFolder())) << "the same files, no more, no fewer";
    // Two empty sets would compare equal above, so a generator that wrote nothing has to be caught
    // here.
    EXPECT_FALSE(generated.empty());
    for (const fs::path& file : generated)
        EXPECT_TRUE(ReadWholeFile(output / file) == ReadWholeFile(ArtSourceFolder() / file)) << file;
}

class EmbeddedPicture : public ::testing::TestWithParam<ArtFile> {};

TEST_P(EmbeddedPicture, HoldsExactlyTheCommittedFile) {
    const Blob blob = GetParam().blob;
    // Ends the test before pointer arithmetic on a picture that was not found.
    ASSERT_NE(blob.data, nullptr);
    const std::vector<std::uint8_t> embedded(blob.data, blob.data + blob.size);
    EXPECT_TRUE(embedded == ReadWholeFile(ArtSourceFolder() / "pictures" / GetParam().fileName));
}

INSTANTIATE_TEST_SUITE_P(Art, EmbeddedPicture, ::testing::ValuesIn(AllArtFiles()), ArtFileTestName);

TEST(WindowIcon, HasTheSamePixelsAsTheDesktopIconOfItsSize) {
    const DecodedPng png = ThemeIcon(32);
    const DecodedBmp bmp = Decode(IconPicture(32));
    ASSERT_EQ(png.width, 32);
    ASSERT_EQ(png.height, 32);
    // Compares colours only; the alpha values of the BMP are kept in a separate vector and play no
    // part.
    EXPECT_TRUE(png.pixels == bmp.pixels);
}

}  // namespace
}  // namespace pellamo::art::testing
