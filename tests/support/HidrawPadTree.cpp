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

HidrawPadTree::HidrawPadTree(const fs::path& root) : root_(root) {
    const fs::path hid = root_ / "sys/devices/pci0000:00/0003:054C:09CC.0001";
    fs::create_directories(root_ / "dev/input");
    fs::create_directories(root_ / "sys/class/hidraw/hidraw3");
    fs::create_directory_symlink(hid, root_ / "sys/class/hidraw/hidraw3/device");
    AddInput(hid / "input/input7", "event7", "0");
    fs::create_directories(hid / "input/input7/js0");  // joydev's handler, not a node to watch
    AddInput(hid / "input/input8", "event8", "40");    // INPUT_PROP_ACCELEROMETER
    AddInput(hid / "input/input9", "event9", "5");     // INPUT_PROP_POINTER | INPUT_PROP_BUTTONPAD
    MakeNode(Hidraw);
    MakeNode(LoneHidraw);
}

HidrawPadTree::~HidrawPadTree() {
    for (const auto& [name, fd] : writers_) close(fd);
}

void HidrawPadTree::AddInput(const fs::path& input, const std::string& event, const char* properties) {
    fs::create_directories(input / event);
    std::ofstream(input / "properties") << properties << "\n";
    MakeNode("dev/input/" + event);
}

void HidrawPadTree::MakeNode(const std::string& node) {
    // Kept open for writing, so that a reader never sees the end of the file.
    const int fd =
        mkfifo(Path(node).c_str(), 0600) == 0 ? open(Path(node).c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC) : -1;
    if (fd < 0) throw std::runtime_error("cannot make " + Path(node) + ": " + std::strerror(errno));
    writers_[node] = fd;
}

bool HidrawPadTree::Send(const std::string& node) const {
    const char report = 1;
    return write(writers_.at(node), &report, 1) == 1;
}

std::string HidrawPadTree::NodeOf(int fd) const {
    struct stat opened;
    if (fstat(fd, &opened) != 0) return "?";
    for (const auto& [name, writer] : writers_) {
        struct stat made;
        if (stat(Path(name).c_str(), &made) == 0 && made.st_ino == opened.st_ino) return name;
    }
    return "?";
}

}  // namespace pellamo::testsupport
