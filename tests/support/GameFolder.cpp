/*
 * Creates the work and runtime folders for one test, the runtime one open to its owner alone.
 */
#include "tests/support/GameFolder.h"

namespace pellamo::testsupport {

GameFolder::GameFolder(const std::string& prefix) : root_(prefix) {
    std::filesystem::create_directory(Work());
    std::filesystem::create_directory(Runtime());
    std::filesystem::permissions(Runtime(), std::filesystem::perms::owner_all);
}

}  // namespace pellamo::testsupport
