// The temporary a save writes before renaming it over a record: named so that
// a later start knows it for the game's own, and locked while the save holds
// it so that such a start leaves it alone.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "records/Records.h"
#include "records/SaveTemporaries.h"
#include "records/tests/RecordTestFiles.h"

namespace pellamo::records {
namespace {

TEST(SaveTemporary, IsAnEmptyFileOfThePatternLockedUntilClosed) {
    TempFolder folder;
    std::filesystem::path name;
    UniqueFd file = CreateSaveTemporary(folder / BestFileName, name);
    ASSERT_TRUE(file.IsOpen());

    EXPECT_EQ(name.parent_path(), folder.Path());
    EXPECT_TRUE(IsSaveTemporaryName(name.filename().string(), BestFileName)) << name;
    struct stat info = {};
    ASSERT_EQ(::stat(name.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_size, 0);
    // A program the game starts (none today) must not inherit the save's file.
    EXPECT_NE(::fcntl(file.Get(), F_GETFD) & FD_CLOEXEC, 0);

    const UniqueFd other(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(other.IsOpen());
    EXPECT_EQ(::flock(other.Get(), LOCK_EX | LOCK_NB), -1);
    EXPECT_EQ(errno, EWOULDBLOCK);

    RemoveLeftoverTemporaries(folder.Path(), BestFileName);
    EXPECT_EQ(NamesIn(folder.Path()), std::vector<std::string>{name.filename().string()});
    file.Close();
    RemoveLeftoverTemporaries(folder.Path(), BestFileName);
    EXPECT_TRUE(NamesIn(folder.Path()).empty());
}

TEST(SaveTemporary, NoneIsMadeWhereTheFolderIsMissing) {
    TempFolder folder;
    std::filesystem::path name;
    EXPECT_FALSE(CreateSaveTemporary(folder / "gone" / BestFileName, name).IsOpen());
    EXPECT_TRUE(NamesIn(folder.Path()).empty());
}

}  // namespace
}  // namespace pellamo::records
