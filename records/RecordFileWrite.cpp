#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

    std::filesystem::path temporary;
    UniqueFd file = CreateSaveTemporary(target, temporary);
    if (!file.IsOpen()) {
        return false;
    }

    bool written = WriteAllAt(file.Get(), bytes);
    if (written && recordExists) {
        // The replacement takes over the record's mode; the owner is kept too
        // where we are allowed to set it, and left as ours where we are not.
        written = ::fchmod(file.Get(), old.st_mode & 0777) == 0;
        [[maybe_unused]] const int ownerKept = ::fchown(file.Get(), old.st_uid, old.st_gid);
    }
    written = written && ::fsync(file.Get()) == 0;
    // Renamed while still open, so the temporary stays locked, and safe from
    // a start clearing leftovers, until it is the record.
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    file.Close();  // after fsync the bytes are on disk whatever close says
    SyncFolder(folder);
    return true;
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

bool WriteRecordFile(const std::filesystem::path& folder, const char* fileName, const RecordBytes& bytes) {
    const std::filesystem::path target = folder / fileName;
    if (!RecordMayBeWritten(target)) {
        return false;
    }
    return ReplaceThroughTemporary(folder, target, bytes) || OverwriteInPlace(target, bytes);
}

}  // namespace pellamo::records
