// Counts the fsync calls this test program makes on files and folders inside
// one folder, to see when the game waits for the disk. The program's own
// definition of fsync (FsyncWatch.cpp) stands in for the C library's for
// every call linked into it, and still syncs.
#pragma once

#include <filesystem>

namespace pellamo::testing {

// How many fsync calls so far were on `folder` itself or on a file in it.
int FsyncsIn(const std::filesystem::path& folder);

}  // namespace pellamo::testing
