#include "window/toolkit/input/HidrawSiblings.h"

#include <filesystem>
#include <fstream>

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

}  // namespace pellamo::toolkit
