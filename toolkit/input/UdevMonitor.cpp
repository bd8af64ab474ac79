#include "toolkit/input/UdevMonitor.h"

#include <dlfcn.h>

namespace pellamo::toolkit {
namespace {

// A burst of announcements (a pad brings its input device, an event node
// and a joystick node) is taken in one go, but a flood never holds the loop.
constexpr int MaxAnnouncementsPerDrain = 64;

}  // namespace

// libudev's few calls the monitor makes, looked up by name: the library is
// opened at run time, as SDL opens it, and its headers are not needed.
struct UdevLibrary {
    void* (*udevNew)();
    void* (*udevUnref)(void*);
    void* (*monitorNewFromNetlink)(void*, const char*);
    int (*monitorFilterAddMatchSubsystemDevtype)(void*, const char*, const char*);
    int (*monitorEnableReceiving)(void*);
    int (*monitorGetFd)(void*);
    void* (*monitorReceiveDevice)(void*);
    void* (*monitorUnref)(void*);
    void* (*deviceUnref)(void*);
};

namespace {

template <typename Function>
bool Look(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

// Loaded once and kept for the life of the process, as SDL keeps its own.
const UdevLibrary* LoadLibrary() {
    static const UdevLibrary* const loaded = []() -> const UdevLibrary* {
        void* handle = dlopen("libudev.so.1", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) return nullptr;
        static UdevLibrary library{};
        const bool complete = Look(handle, "udev_new", library.udevNew) &&
                              Look(handle, "udev_unref", library.udevUnref) &&
                              Look(handle, "udev_monitor_new_from_netlink", library.monitorNewFromNetlink) &&
                              Look(handle, "udev_monitor_filter_add_match_subsystem_devtype",
                                   library.monitorFilterAddMatchSubsystemDevtype) &&
                              Look(handle, "udev_monitor_enable_receiving", library.monitorEnableReceiving) &&
                              Look(handle, "udev_monitor_get_fd", library.monitorGetFd) &&
                              Look(handle, "udev_monitor_receive_device", library.monitorReceiveDevice) &&
                              Look(handle, "udev_monitor_unref", library.monitorUnref) &&
                              Look(handle, "udev_device_unref", library.deviceUnref);
        if (!complete) {
            dlclose(handle);
            return nullptr;
        }
        return &library;
    }();
    return loaded;
}

}  // namespace

UdevMonitor::UdevMonitor() : library_(LoadLibrary()) {
    if (library_ == nullptr) return;
    udev_ = library_->udevNew();
    if (udev_ == nullptr) return;
    void* monitor = library_->monitorNewFromNetlink(udev_, "udev");
    if (monitor == nullptr) return;
    // The socket libudev makes is non-blocking, so a drain never waits.
    if (library_->monitorFilterAddMatchSubsystemDevtype(monitor, "input", nullptr) < 0 ||
        library_->monitorEnableReceiving(monitor) < 0 || library_->monitorGetFd(monitor) < 0) {
        library_->monitorUnref(monitor);
        return;
    }
    monitor_ = monitor;
    fd_ = library_->monitorGetFd(monitor_);
}

UdevMonitor::~UdevMonitor() {
    if (library_ == nullptr) return;
    if (monitor_ != nullptr) library_->monitorUnref(monitor_);
    if (udev_ != nullptr) library_->udevUnref(udev_);
}

void UdevMonitor::Drain() {
    if (monitor_ == nullptr) return;
    // Nothing (or one libudev turned down, a forged one say) ends the drain.
    for (int taken = 0; taken < MaxAnnouncementsPerDrain; ++taken) {
        void* device = library_->monitorReceiveDevice(monitor_);
        if (device == nullptr) return;
        library_->deviceUnref(device);
    }
}

}  // namespace pellamo::toolkit
