// udev's announcements of input devices as they come and go, the way a
// desktop learns of a pad plugged in: udev sends each one to every listener
// once its rules have made the device node usable. libudev is loaded when the
// monitor is made (SDL has loaded it by then for its own pad list), so that a
// start without pads never pays for it.
#pragma once

namespace pellamo::toolkit {

struct UdevLibrary;

class UdevMonitor {
public:
    // Listens for the "input" subsystem only: the kernel filters the rest
    // (a laptop's battery reports, network devices) before they can wake us.
    // Not Open() where libudev or udev's netlink socket is not to be had.
    UdevMonitor();
    ~UdevMonitor();
    UdevMonitor(const UdevMonitor&) = delete;
    UdevMonitor& operator=(const UdevMonitor&) = delete;

    bool Open() const { return monitor_ != nullptr; }
    // The socket that is readable when an announcement is waiting; -1 when not open.
    int Descriptor() const { return fd_; }
    // Takes the announcements waiting, at most a bounded number of them.
    void Drain();

private:
    const UdevLibrary* library_ = nullptr;
    void* udev_ = nullptr;
    void* monitor_ = nullptr;
    int fd_ = -1;
};

}  // namespace pellamo::toolkit
