// "--pad-node evdev|hidraw|joycons|none": the device node of the pad the
// injector plugs in (tests/support/InjectedPad.h). evdev, the default, has
// news only when the pad changes; hidraw has a report every 4 ms whatever
// happens, with an evdev sibling for the changes, as a PlayStation pad read by
// SDL's HIDAPI drivers; joycons is SDL's pad made of a pair of Joy-Cons, with
// no node of its own and two hidraw nodes that report every 15 ms, each with
// an evdev sibling; none is a pad without a node.
#pragma once

#include <optional>
#include <string>

#include "bench/Args.h"
#include "tests/support/InjectedPad.h"

namespace pellamo::bench {

// Empty for a word it does not know.
inline std::optional<testsupport::PadNodeKind> PadNodeOption(int argc, char** argv) {
    using testsupport::PadNodeKind;
    const std::string kind = Option(argc, argv, "pad-node", "evdev");
    if (kind == "evdev") return PadNodeKind::DeviceNode;
    if (kind == "hidraw") return PadNodeKind::ChattyHidraw;
    if (kind == "joycons") return PadNodeKind::JoyConPair;
    if (kind == "none") return PadNodeKind::NoNode;
    return std::nullopt;
}

}  // namespace pellamo::bench
