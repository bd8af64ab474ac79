// A fresh folder under the system's temporary folder for one test, removed
// with all it holds when the object goes, unless the test asks to keep it.
#pragma once

#include <filesystem>
#include <string>

namespace pellamo::testsupport {

class TempFolder {
public:
    // `prefix` names the folder (e.g. "pellamo-records") so leftovers tell whose they are.
    explicit TempFolder(const std::string& prefix = "pellamo-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Leaves the folder behind, to look at a failure afterwards.
    void Keep() { keep_ = true; }

private:
    std::filesystem::path path_;
    bool keep_ = false;
};

// Makes a folder the working directory for the life of the object.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// A fresh temporary folder that is the working directory for the life of the
// object, for code that reads and writes files by bare name.
class TempWorkingFolder {
public:
    explicit TempWorkingFolder(const std::string& prefix = "pellamo-test")
        : folder_(prefix), working_(folder_.Path()) {}
    const std::filesystem::path& Path() const { return folder_.Path(); }

private:
    TempFolder folder_;
    WorkingFolder working_;  // after folder_, so the old folder is current again before removal
};

}  // namespace pellamo::testsupport
