/*
 * Builds a folder tree of device nodes and sysfs entries that ties input nodes to the hidraw node
 * of the same device. AddHidDevice and AddInput lay out the folders and call MakeNode, which makes
 * a FIFO and keeps its descriptor in writers_ under the node's path relative to the root. Send
 * writes through that descriptor and NodeOf searches the same map. The destructor closes the
 * descriptors and leaves the folders in place.
 */
#include "tests/support/HidrawPadTree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace pellamo::testsupport {

namespace fs = std::filesystem;

// INPUT_PROP_ACCELEROMETER, and INPUT_PROP_POINTER | INPUT_PROP_BUTTONPAD, as
// an input device's sysfs "properties" shows them.
constexpr const char* MotionProperties = "40";
// Hexadecimal bit masks: bit 6 alone is 40, bits 0 and 2 together are 1 + 4 = 5.
constexpr const char* TouchpadProperties = "5";

HidrawPadTree::HidrawPadTree(const fs::path& root) : root_(root) {
    fs::create_directories(root_ / "dev/input");
    const fs::path pad = AddHidDevice(Hidraw, "0003:0000054C:000009CC");
    AddInput(pad / "input/input7", "event7", "0");
    fs::create_directories(pad / "input/input7/js0");  // joydev's handler, not a node to watch
    AddInput(pad / "input/input8", "event8", MotionProperties);
    AddInput(pad / "input/input9", "event9", TouchpadProperties);
    MakeNode(LoneHidraw);
    const fs::path left = AddHidDevice(LeftJoyConHidraw, "0005:0000057E:00002006");
    AddInput(left / "input/input10", "event10", "0");
    AddInput(left / "input/input11", "event11", MotionProperties);
    const fs::path right = AddHidDevice(RightJoyConHidraw, "0005:0000057E:00002007");
    AddInput(right / "input/input12", "event12", "0");
    AddInput(right / "input/input13", "event13", MotionProperties);
}

fs::path HidrawPadTree::AddHidDevice(const std::string& hidraw, const std::string& id) {
    // Named as the kernel names a HID device: bus, vendor, product, number.
    const std::string name = fs::path(hidraw).filename().native();
    // For "dev/hidraw3" the folder's name ends in ".hidraw3", and sys/class/hidraw/hidraw3/device
    // links to it, which leads from the node to its inputs.
    const fs::path device = root_ / "sys/devices/virtual/hid" / (id + "." + name);
    fs::create_directories(device);
    std::ofstream(device / "uevent") << "DRIVER=hid-generic\nHID_ID=" << id << "\nHID_NAME=" << name << "\n";
    fs::create_directories(root_ / "sys/class/hidraw" / name);
    fs::create_directory_symlink(device, root_ / "sys/class/hidraw" / name / "device");
    MakeNode(hidraw);
    return device;
}

HidrawPadTree::~HidrawPadTree() {
    for (const auto& [name, fd] : writers_) close(fd);
}

void HidrawPadTree::AddInput(const fs::path& input, const std::string& event, const char* properties) {
    fs::create_directories(input / event);
    std::ofstream(input / "properties") << properties << "\n";
    MakeNode("dev/input/" + event);
}

// Opening a FIFO with O_RDWR does not wait for a reader on Linux, and O_NONBLOCK lets Send fail on
// a full one instead of hanging.
void HidrawPadTree::MakeNode(const std::string& node) {
    // Kept open for writing, so that a reader never sees the end of the file.
    const int fd =
        mkfifo(Path(node).c_str(), 0600) == 0 ? open(Path(node).c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC) : -1;
    if (fd < 0) throw std::runtime_error("cannot make " + Path(node) + ": " + std::strerror(errno));
    writers_[node] = fd;
}

// A node that was not made here throws std::out_of_range from at().
bool HidrawPadTree::Send(const std::string& node) const {
    const char report = 1;
    return write(writers_.at(node), &report, 1) == 1;
}

std::string HidrawPadTree::NodeOf(int fd) const {
    struct stat opened;
    if (fstat(fd, &opened) != 0) return "?";
    // A reader has its own descriptor, so nodes are matched by inode number, not by descriptor.
    for (const auto& [name, writer] : writers_) {
        struct stat made;
        if (stat(Path(name).c_str(), &made) == 0 && made.st_ino == opened.st_ino) return name;
    }
    return "?";
}

}  // namespace pellamo::testsupport
