#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "records/ReadUpTo.h"
#include "records/RecordFileIo.h"
#include "records/UniqueFd.h"

namespace pellamo::records {

std::optional<std::size_t> ReadRecordFile(const std::filesystem::path& path, RecordBytes& bytes) {
    // O_NONBLOCK so that a FIFO named like a record cannot hold the start-up
    // in open() waiting for a writer; fstat then turns it away.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.IsOpen()) {
        return std::nullopt;
    }
    // A folder, FIFO, socket or device can be opened but never holds a record.
    struct stat info = {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }

    // A short read is not an error: whatever arrived is used and the rest of
    // the value keeps what the caller had.
    return ReadUpTo(file.Get(), bytes.data(), bytes.size());
}

}  // namespace pellamo::records
