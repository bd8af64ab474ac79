/*
 * Checks which cache folder a program gets for given values of XDG_CACHE_HOME and HOME. Each table
 * row becomes one test: the fixture saves both variables as it is built, the body overwrites them
 * and compares the result, and the destructor puts them back, so no row affects another test.
 */
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/EnvironmentVariable.h"
#include "toolkit/text/UserCacheFolder.h"

namespace pellamo::toolkit::testing {
namespace {

struct CacheFolderCase {
    const char* name;
    const char* xdgCacheHome;  // null: unset
    const char* home;
    const char* programName;
    const char* folder;  // "": no cache
};

class UserCacheFolderTest : public ::testing::TestWithParam<CacheFolderCase> {
protected:
    ~UserCacheFolderTest() override {
        testsupport::SetOrUnsetVariable("XDG_CACHE_HOME", savedCacheHome_ ? savedCacheHome_->c_str() : nullptr);
        testsupport::SetOrUnsetVariable("HOME", savedHome_ ? savedHome_->c_str() : nullptr);
    }

private:
    // Copies the value, as later changes to the environment may invalidate getenv's pointer. An
    // unset variable stays distinct from an empty one, so it is unset again rather than set to "".
    static std::optional<std::string> Saved(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    std::optional<std::string> savedCacheHome_ = Saved("XDG_CACHE_HOME");
    std::optional<std::string> savedHome_ = Saved("HOME");
};

TEST_P(UserCacheFolderTest, FollowsTheBaseDirectoryRules) {
    const CacheFolderCase& c = GetParam();
    testsupport::SetOrUnsetVariable("XDG_CACHE_HOME", c.xdgCacheHome);
    testsupport::SetOrUnsetVariable("HOME", c.home);
    EXPECT_EQ(UserCacheFolder(c.programName).string(), c.folder);
}

// An unusable XDG_CACHE_HOME falls back to HOME. In NameMadeOneFolder letters are lowered and the
// space and both slashes become dashes, so ".." cannot act as a parent folder.
const CacheFolderCase cases[] = {
    {"XdgCacheHome", "/x/cache", "/home/p", "Pellamo", "/x/cache/pellamo"},
    {"HomeWithoutXdg", nullptr, "/home/p", "Pellamo", "/home/p/.cache/pellamo"},
    {"EmptyXdgIgnored", "", "/home/p", "Pellamo", "/home/p/.cache/pellamo"},
    {"RelativeXdgIgnored", "cache", "/home/p", "Pellamo", "/home/p/.cache/pellamo"},
    {"RelativeHomeIgnored", nullptr, "home", "Pellamo", ""},
    {"NeitherSet", nullptr, nullptr, "Pellamo", ""},
    {"NameMadeOneFolder", nullptr, "/home/p", "My Game/../2", "/home/p/.cache/my-game-..-2"},
    {"NoName", nullptr, "/home/p", "", ""},
    {"DotsAreNoName", nullptr, "/home/p", "..", ""},
};

// The row names become test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Environments, UserCacheFolderTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellamo::toolkit::testing
