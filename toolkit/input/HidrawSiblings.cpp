#include "toolkit/input/HidrawSiblings.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace pellamo::toolkit {
namespace {

namespace fs = std::filesystem;

// INPUT_PROP_ACCELEROMETER in an input device's sysfs "properties" bitmap.
constexpr unsigned long AccelerometerProperty = 1ul << 0x06;

bool IsMotionSensor(const fs::path& inputDevice) {
    std::ifstream properties(inputDevice / "properties");
    unsigned long bits = 0;
    return properties >> std::hex >> bits && (bits & AccelerometerProperty) != 0;
}

// Whether a HID device's sysfs uevent names a Joy-Con: Nintendo's left or
// right one, or either in the charging grip ("HID_ID=0003:0000057E:0000200E").
bool IsJoyCon(const fs::path& hidDevice) {
    std::ifstream uevent(hidDevice / "uevent");
    constexpr std::string_view Key = "HID_ID=";
    for (std::string line; std::getline(uevent, line);) {
        if (line.rfind(Key, 0) != 0) continue;
        unsigned bus = 0, vendor = 0, product = 0;
        if (std::sscanf(line.c_str() + Key.size(), "%x:%x:%x", &bus, &vendor, &product) != 3) return false;
        return vendor == 0x057E && (product == 0x2006 || product == 0x2007 || product == 0x200E);
    }
    return false;
}

}  // namespace

std::vector<std::string> EvdevSiblingsOf(const std::string& hidrawPath) {
    std::vector<std::string> siblings;
    const fs::path node(hidrawPath);
    const fs::path devFolder = node.parent_path();
    if (node.filename().native().rfind("hidraw", 0) != 0 || devFolder.filename() != "dev") return siblings;
    // sysfs's class/hidraw/hidrawN/device is the HID device; the input
    // devices made of it sit in its input/ folder, each with its eventN.
    const fs::path hidDevice = devFolder.parent_path() / "sys/class/hidraw" / node.filename() / "device";
    std::error_code error;
    for (const fs::directory_entry& input : fs::directory_iterator(hidDevice / "input", error)) {
        if (IsMotionSensor(input.path())) continue;
        std::error_code inner;
        for (const fs::directory_entry& handler : fs::directory_iterator(input.path(), inner)) {
            const std::string name = handler.path().filename().native();
            if (name.rfind("event", 0) == 0) siblings.push_back((devFolder / "input" / name).native());
        }
    }
    return siblings;
}

std::vector<std::string> JoyConPairSiblings(const std::string& devFolder) {
    std::vector<std::string> siblings;
    const fs::path dev(devFolder);
    std::error_code error;
    for (const fs::directory_entry& hidraw : fs::directory_iterator(dev.parent_path() / "sys/class/hidraw", error)) {
        if (!IsJoyCon(hidraw.path() / "device")) continue;
        const std::vector<std::string> nodes = EvdevSiblingsOf((dev / hidraw.path().filename()).native());
        siblings.insert(siblings.end(), nodes.begin(), nodes.end());
    }
    return siblings;
}

}  // namespace pellamo::toolkit
