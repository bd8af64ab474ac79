/*
 * Counts reads by draining a non-blocking inotify queue, and polls SDL for the state of its audio
 * subsystem. The watch is set on the whole working folder, so events for other files arrive too
 * and are filtered out by name when counted.
 */
#include "sound/tests/PadFileReads.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <SDL.h>

#include "records/InterruptedIo.h"
#include "tests/support/Polling.h"

namespace pellamo::sound::testing {

// The "." is resolved here, so the test must already be in its working folder; changing folder
// later does not move the watch.
FileReads::FileReads(std::string fileName)
    : fileName_(std::move(fileName)), inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    // Opens and closes are watched too, so that two plays' reads are never
    // merged into one event by the kernel.
    if (inotify_ < 0 || ::inotify_add_watch(inotify_, ".", IN_OPEN | IN_ACCESS | IN_CLOSE_NOWRITE) < 0) {
        throw std::runtime_error("inotify: " + std::string(std::strerror(errno)));
    }
}

FileReads::~FileReads() { ::close(inotify_); }

// Takes in what has queued up since the last call and returns the running total, not the increase.
unsigned FileReads::Count() {
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = records::RetryInterrupted([&] { return ::read(inotify_, buffer, sizeof buffer); });
        // An empty queue makes the non-blocking read fail, which is the normal way out.
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->mask & IN_Q_OVERFLOW) throw std::runtime_error("inotify queue overflowed");
            if ((event->mask & IN_ACCESS) != 0 && event->len > 0 && fileName_ == event->name) ++count_;
            // Events vary in size: the name follows the header and len includes its padding.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return count_;
}

bool AudioDeviceIsOpen() { return SDL_WasInit(SDL_INIT_AUDIO) != 0; }

bool AudioDeviceOpens() { return testsupport::PollUntil(AudioDeviceIsOpen, testsupport::ShortWait); }

bool AudioDeviceCloses() {
    return testsupport::PollUntil([] { return !AudioDeviceIsOpen(); }, testsupport::ShortWait);
}

}  // namespace pellamo::sound::testing
