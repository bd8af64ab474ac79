#include "sound/SoundFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "records/InterruptedIo.h"

namespace pellamo::sound {

const char* SoundFileName(int direction) {
    static constexpr const char* names[] = {"1.wav", "2.wav", "3.wav", "4.wav"};
    return direction >= 0 && direction < 4 ? names[direction] : "";
}

SoundFile::SoundFile(const char* fileName)
    // O_NONBLOCK so that a FIFO named like a sound file cannot hang the game
    // in open(); fstat below turns it away.
    : fd_(::open(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
    if (!fd_.IsOpen()) return;
    struct stat info = {};
    if (::fstat(fd_.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (info.st_size <= 0 || static_cast<std::uintmax_t>(info.st_size) > MaxSoundFileBytes) return;
    identity_ = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                 static_cast<std::int64_t>(info.st_size),
                 static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec};
    usable_ = true;
}

std::vector<std::uint8_t> SoundFile::ReadAll() const {
    if (!usable_) return {};
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(identity_.size));
    // pread from the start, so that reading twice gives the same bytes.
    const records::Transferred read = records::TransferWhole(bytes.size(), [&](std::size_t done) {
        return ::pread(fd_.Get(), bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    });
    if (read.failed) return {};
    bytes.resize(read.bytes);  // the file may have shrunk since fstat; keep what is there
    return bytes;
}

}  // namespace pellamo::sound
