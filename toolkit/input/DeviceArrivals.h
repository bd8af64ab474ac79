// Tells the event loop that an input device came or went, so that it can
// sleep until then instead of looking for new pads now and then. Two ways,
// as SDL itself has two: udev's announcements (UdevMonitor.h), where udev
// runs, and the device folder's own changes (inotify on /dev/input), which is
// what SDL watches in a sandbox or where udev is not running. A wake-up is
// only a hint: the pads themselves come from SDL's list.
#pragma once

#include <poll.h>

#include <span>
#include <string>

#include "toolkit/input/UdevMonitor.h"

namespace pellamo::toolkit {

class DeviceArrivals {
public:
    // The folder whose entries are the device nodes; tests hand in their own.
    explicit DeviceArrivals(const std::string& deviceFolder = "/dev/input");
    ~DeviceArrivals();
    DeviceArrivals(const DeviceArrivals&) = delete;
    DeviceArrivals& operator=(const DeviceArrivals&) = delete;

    // Puts a pollfd for each way of learning of devices into fds, as many as
    // fit, and returns how many.
    int Watch(std::span<pollfd> fds) const;
    // After the poll (fds may hold anyone's entries): takes what is waiting on
    // this watch's descriptors, and says whether any of them had news.
    bool Take(std::span<const pollfd> fds);

private:
    UdevMonitor udev_;
    int folderWatch_ = -1;
};

}  // namespace pellamo::toolkit
