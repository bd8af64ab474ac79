// Where a hidraw pad's news can be waited for. A pad that SDL reads through
// hidraw (its HIDAPI drivers) sends a report every few milliseconds whether
// anything changed or not, so its hidraw node is never quiet. The kernel's
// driver for the same device (hid-sony, hid-playstation, hid-nintendo,
// hid-generic) also presents it as evdev nodes, which queue only changes: a
// press makes one of those readable, an untouched pad none.
#pragma once

#include <string>
#include <vector>

namespace pellamo::toolkit {

// The evdev nodes of the device whose hidraw node is hidrawPath, found in the
// sysfs that belongs to the node's /dev (for /dev/hidraw3, /sys/class/hidraw/
// hidraw3), so that a test can give a whole tree of its own. Motion sensors
// are left out: they report the pad's slightest tremble all the time. Empty
// for a path that is not a hidraw node, or one without evdev siblings.
std::vector<std::string> EvdevSiblingsOf(const std::string& hidrawPath);

// SDL's pad made of a pair of Joy-Cons has no node of its own: its path is
// SDL's made-up JoyConPairPath. Its parts are the Joy-Cons among the hidraw
// nodes of devFolder ("/dev", or a test's), told by their HID ids in sysfs;
// this gives their evdev siblings, motion sensors left out as above.
inline constexpr const char* JoyConPairPath = "nintendo_joycons_combined";
std::vector<std::string> JoyConPairSiblings(const std::string& devFolder);

}  // namespace pellamo::toolkit
