// File access for the record files, with no knowledge of what the bytes mean.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <optional>

#include "records/RecordLayout.h"
#include "records/UniqueFd.h"

namespace pellamo::records {

// Reads at most the first RecordFileSize bytes of `path` into `bytes` and
// returns how many there were; nullopt when the file cannot be opened for
// reading. Anything but a regular file (a folder, a FIFO, a device) counts
// as unopenable, and opening never waits.
std::optional<std::size_t> ReadRecordFile(const std::filesystem::path& path, RecordBytes& bytes);

// Makes `folder`/`fileName` hold exactly `bytes`. Writes a temporary file and
// renames it over the record so a crash leaves the old or the new record;
// where that is impossible, overwrites the record in place, but only a
// regular file. Returns false when neither way works.
bool WriteRecordFile(const std::filesystem::path& folder, const char* fileName, const RecordBytes& bytes);

// A record's new bytes in a locked temporary beside it, not yet in its place.
// Staging is the cheap part of a save and the one that finds out whether the
// folder takes a new file; Commit is the costly part, the waits for the disk,
// so it can come later. Until Commit the record is as it was; a process
// killed in between leaves the temporary, which the next start removes.
class StagedRecordFile {
public:
    // Not staged when no temporary can be made beside `target` or it cannot
    // hold the bytes; nothing is left behind then.
    static std::optional<StagedRecordFile> Stage(const std::filesystem::path& folder,
                                                 const std::filesystem::path& target, const RecordBytes& bytes);
    StagedRecordFile(StagedRecordFile&& other) noexcept;
    // Whatever this held before is dropped, as by the destructor.
    StagedRecordFile& operator=(StagedRecordFile&& other) noexcept;
    // A temporary never committed is removed, leaving the record as it was.
    ~StagedRecordFile();

    // The replacement takes over the mode of the record it replaces, and its
    // owner where we may set it. False when the mode cannot be set.
    bool TakeOverModeOf(const struct stat& replaced);
    // Makes the bytes durable, then renames the temporary over the record.
    // False when either fails; the temporary is then gone and the record as
    // it was. Done once: later calls return false.
    bool Commit();

private:
    StagedRecordFile(std::filesystem::path folder, std::filesystem::path target, std::filesystem::path temporary,
                     UniqueFd file);
    // Removes a temporary not yet committed, then lets go of its lock.
    void Drop();

    std::filesystem::path folder_;
    std::filesystem::path target_;
    std::filesystem::path temporary_;  // empty once committed or removed
    UniqueFd file_;
};

// Stages `folder`/`fileName` to hold `bytes` where nothing has that name yet,
// the case of a first start. Not staged where anything has the name, even a
// dangling link, or no temporary can be made: WriteRecordFile then decides at
// once, as for any save.
std::optional<StagedRecordFile> StageNewRecordFile(const std::filesystem::path& folder, const char* fileName,
                                                   const RecordBytes& bytes);

}  // namespace pellamo::records
