#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <utility>

#include "records/InterruptedIo.h"
#include "records/RecordFileIo.h"
#include "records/SaveTemporaries.h"
#include "records/UniqueFd.h"

namespace pellamo::records {
namespace {

bool WriteAllAt(int fd, const RecordBytes& bytes) {
    const Transferred written = TransferWhole(bytes.size(), [&](std::size_t done) {
        return ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    });
    return written.bytes == bytes.size();
}

// Best effort: makes the rename itself survive a power cut. The record is
// already whole whether or not this succeeds.
void SyncFolder(const std::filesystem::path& folder) {
    const char* name = folder.empty() ? "." : folder.c_str();
    UniqueFd directory(::open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.IsOpen()) {
        ::fsync(directory.Get());
    }
}

bool ReplaceThroughTemporary(const std::filesystem::path& folder, const std::filesystem::path& target,
                             const RecordBytes& bytes) {
    struct stat old = {};
    const bool recordExists = ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    std::optional<StagedRecordFile> staged = StagedRecordFile::Stage(folder, target, bytes);
    if (!staged || (recordExists && !staged->TakeOverModeOf(old))) {
        return false;
    }
    return staged->Commit();
}

// For a folder that does not let us add a file, so only for a record that
// already exists: making it here could leave an empty file behind when the
// write then fails (a full disk), which the next start would read as a value.
// Writing the bytes before cutting the length means a crash part-way never
// leaves an empty or short file, which truncating first would.
// Only a regular file is written: opening a FIFO for writing would wait for a
// reader, or feed the record to one, and a device is no record at all.
bool OverwriteInPlace(const std::filesystem::path& target, const RecordBytes& bytes) {
    struct stat info = {};
    if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    UniqueFd file(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.IsOpen() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    bool written = WriteAllAt(file.Get(), bytes) && ::ftruncate(file.Get(), static_cast<off_t>(bytes.size())) == 0 &&
                   ::fsync(file.Get()) == 0;
    return file.Close() && written;
}

// A record the player made read-only stays as it is. Writing the file itself
// would be refused, so the save is, even where the folder would let a new
// file be renamed over it.
bool RecordMayBeWritten(const std::filesystem::path& target) {
    return ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

}  // namespace

std::optional<StagedRecordFile> StagedRecordFile::Stage(const std::filesystem::path& folder,
                                                        const std::filesystem::path& target, const RecordBytes& bytes) {
    std::filesystem::path temporary;
    UniqueFd file = CreateSaveTemporary(target, temporary);
    if (!file.IsOpen()) {
        return std::nullopt;
    }
    StagedRecordFile staged(folder, target, std::move(temporary), std::move(file));
    if (!WriteAllAt(staged.file_.Get(), bytes)) {
        return std::nullopt;  // the destructor removes the temporary
    }
    return staged;
}

StagedRecordFile::StagedRecordFile(std::filesystem::path folder, std::filesystem::path target,
                                   std::filesystem::path temporary, UniqueFd file)
    : folder_(std::move(folder)),
      target_(std::move(target)),
      temporary_(std::move(temporary)),
      file_(std::move(file)) {}

StagedRecordFile::StagedRecordFile(StagedRecordFile&& other) noexcept
    : folder_(std::move(other.folder_)),
      target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      file_(std::move(other.file_)) {}

StagedRecordFile& StagedRecordFile::operator=(StagedRecordFile&& other) noexcept {
    if (this != &other) {
        Drop();
        folder_ = std::move(other.folder_);
        target_ = std::move(other.target_);
        temporary_ = std::exchange(other.temporary_, {});
        file_ = std::move(other.file_);
    }
    return *this;
}

StagedRecordFile::~StagedRecordFile() { Drop(); }

void StagedRecordFile::Drop() {
    if (!temporary_.empty()) {
        ::unlink(std::exchange(temporary_, {}).c_str());
    }
    file_.Close();
}

bool StagedRecordFile::TakeOverModeOf(const struct stat& replaced) {
    const bool modeSet = ::fchmod(file_.Get(), replaced.st_mode & 0777) == 0;
    [[maybe_unused]] const int ownerKept = ::fchown(file_.Get(), replaced.st_uid, replaced.st_gid);
    return modeSet;
}

bool StagedRecordFile::Commit() {
    if (temporary_.empty()) {
        return false;
    }
    // Renamed while still open, so the temporary stays locked, and safe from
    // a start clearing leftovers, until it is the record.
    if (::fsync(file_.Get()) != 0 || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Drop();
        return false;
    }
    temporary_.clear();
    file_.Close();  // after fsync the bytes are on disk whatever close says
    SyncFolder(folder_);
    return true;
}

std::optional<StagedRecordFile> StageNewRecordFile(const std::filesystem::path& folder, const char* fileName,
                                                   const RecordBytes& bytes) {
    const std::filesystem::path target = folder / fileName;
    struct stat taken = {};
    if (::lstat(target.c_str(), &taken) == 0 || errno != ENOENT) {
        return std::nullopt;
    }
    return StagedRecordFile::Stage(folder, target, bytes);
}

bool WriteRecordFile(const std::filesystem::path& folder, const char* fileName, const RecordBytes& bytes) {
    const std::filesystem::path target = folder / fileName;
    if (!RecordMayBeWritten(target)) {
        return false;
    }
    return ReplaceThroughTemporary(folder, target, bytes) || OverwriteInPlace(target, bytes);
}

}  // namespace pellamo::records
