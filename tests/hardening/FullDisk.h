// A folder on a disk with no room left: a small tmpfs mounted over it and
// filled with filler files until the kernel answers ENOSPC. Mounting needs
// root; without it the reason is kept for the test to skip with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace pellamo::hardening {

class FullDisk {
public:
    // folder must exist and be empty. Nothing is filled yet, so the test can
    // put its files in first.
    explicit FullDisk(const std::filesystem::path& folder);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& WhyNot() const { return whyNot_; }

    // Adds filler until not one more byte fits, and proves it by a failed
    // write. Can be called again after something was removed. False, with
    // WhyNot() set, when the disk never refused.
    bool Fill();
    // Whether a new file with one byte in it still fits.
    bool HasRoom() const;
    bool IsFiller(const std::filesystem::path& file) const;

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    int fillers_ = 0;
    std::string whyNot_;
};

}  // namespace pellamo::hardening
