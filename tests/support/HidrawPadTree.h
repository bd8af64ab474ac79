// A PlayStation pad as the kernel presents it when SDL reads it through
// hidraw, in a /dev and sysfs under a folder of the test's own (this machine
// has no /dev/hidraw*, /dev/uhid or /dev/uinput): dev/hidraw3, and the evdev
// nodes hid-sony makes of the same HID device, the pad itself (event7), its
// motion sensors (event8, which report all the time) and its touchpad
// (event9). Beside it a pair of Joy-Cons, which SDL combines into one pad
// with no node of its own (JoyConPair): the left one's dev/hidraw5 with its
// buttons (event10) and motion sensors (event11), the right one's dev/hidraw6
// with event12 and event13, as hid-nintendo presents them. Every node is a
// FIFO that the test writes to as the kernel would queue a report or an
// event on it.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace pellamo::testsupport {

class HidrawPadTree {
public:
    static constexpr const char* Hidraw = "dev/hidraw3";
    static constexpr const char* PadEvents = "dev/input/event7";
    static constexpr const char* MotionEvents = "dev/input/event8";
    static constexpr const char* TouchpadEvents = "dev/input/event9";
    // A hidraw node that sysfs knows nothing of.
    static constexpr const char* LoneHidraw = "dev/hidraw4";
    static constexpr const char* LeftJoyConHidraw = "dev/hidraw5";
    static constexpr const char* LeftJoyConEvents = "dev/input/event10";
    static constexpr const char* LeftJoyConMotion = "dev/input/event11";
    static constexpr const char* RightJoyConHidraw = "dev/hidraw6";
    static constexpr const char* RightJoyConEvents = "dev/input/event12";
    static constexpr const char* RightJoyConMotion = "dev/input/event13";
    // The path SDL gives the pair, put in this tree's /dev.
    static constexpr const char* JoyConPair = "dev/nintendo_joycons_combined";

    // Makes the tree under root (the folder must exist); throws
    // std::runtime_error when it cannot.
    explicit HidrawPadTree(const std::filesystem::path& root);
    ~HidrawPadTree();
    HidrawPadTree(const HidrawPadTree&) = delete;
    HidrawPadTree& operator=(const HidrawPadTree&) = delete;

    std::string Path(const std::string& node) const { return (root_ / node).native(); }
    // One report or event queued on the node; false when it is full.
    bool Send(const std::string& node) const;
    // The node (of those made here) that fd was opened on, or "?".
    std::string NodeOf(int fd) const;

private:
    // A HID device with its hidraw node; returns its sysfs folder.
    std::filesystem::path AddHidDevice(const std::string& hidraw, const std::string& id);
    void AddInput(const std::filesystem::path& input, const std::string& event, const char* properties);
    void MakeNode(const std::string& node);

    std::filesystem::path root_;
    std::map<std::string, int> writers_;
};

}  // namespace pellamo::testsupport
