// File access for the record files, with no knowledge of what the bytes mean.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>

#include "records/RecordLayout.h"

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

}  // namespace pellamo::records
