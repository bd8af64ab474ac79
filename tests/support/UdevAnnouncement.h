// What udev sends to every listener once it has made a device usable, sent
// from a test instead: no test machine has a pad to plug in, and udev runs on
// none. Only inside a network namespace of the test's own
// (PrivateNetwork.h), so that no program of the machine's hears it: a
// desktop's input stack would try to open the device it names.
#pragma once

#include <string>

namespace pellamo::testsupport {

// Sends udev's announcement of `action` ("add", "remove") for a device of
// `subsystem` ("input", "power_supply") named `devname` (a /dev path, or
// empty). Needs CAP_NET_ADMIN in the network namespace; false with `error`
// set otherwise.
bool AnnounceToUdevListeners(const std::string& action, const std::string& subsystem, const std::string& devname,
                             std::string& error);

}  // namespace pellamo::testsupport
