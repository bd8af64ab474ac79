// What the sound room does to the files of the working folder, as the kernel
// sees it: how often a file was read, and whether an audio device is open.
#pragma once

#include <string>

namespace pellamo::sound::testing {

// Counts reads of one file in the working folder through inotify, from the
// moment it is made. A file read whole once or in several reads in a row
// counts once; each open in between (the sound room opens its file at every
// play) separates one read from the next.
class FileReads {
public:
    explicit FileReads(std::string fileName);
    ~FileReads();
    FileReads(const FileReads&) = delete;
    FileReads& operator=(const FileReads&) = delete;

    // Reads of the file so far.
    unsigned Count();

private:
    std::string fileName_;
    int inotify_ = -1;
    unsigned count_ = 0;
};

// True while the sound room holds an audio device open: it starts SDL's audio
// subsystem only for that, and stops it when the device is closed or fails.
bool AudioDeviceIsOpen();
// The device opens and closes on a thread of the sound room's own: these wait
// (a few seconds at most) until it is open, or closed; false when it never was.
bool AudioDeviceOpens();
bool AudioDeviceCloses();

}  // namespace pellamo::sound::testing
