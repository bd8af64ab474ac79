// Everything the toolkit needs for screen readers, in one object for the
// event loop: the switch that watches whether one is in use, and the bridge
// that serves the accessible tree while it is. The loop adds its sockets and
// deadline to the poll it sleeps in and hands back what woke; nothing else
// of it runs or wakes the program.
#pragma once

#include <poll.h>

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "toolkit/access/AccessibilitySwitch.h"
#include "toolkit/access/AccessibleTree.h"
#include "toolkit/access/AtspiBridge.h"
#include "toolkit/access/ConnectionWatches.h"
#include "toolkit/events/LoopSource.h"

namespace pellamo::toolkit::access {

class AccessibilityService final : public LoopSource {
public:
    // Reads the session bus's address from the environment (never launching
    // a bus); with none, it stays off for good.
    explicit AccessibilityService(AccessibleTree& tree);
    AccessibilityService(AccessibleTree& tree, const std::optional<std::string>& sessionAddress);
    // Closes its connections without waiting for either bus.
    ~AccessibilityService() override = default;
    AccessibilityService(const AccessibilityService&) = delete;
    AccessibilityService& operator=(const AccessibilityService&) = delete;

    // What the toolkit reports its changes to; they go nowhere while off.
    AccessibleEvents& Events() { return bridge_; }

    // Its sockets and deadlines (libdbus's, and a retry's), for the loop.
    void AddPollFds(std::vector<pollfd>& fds, std::optional<Clock::time_point>& deadline) const override;
    void Dispatch(std::span<const pollfd> fds) override;
    bool Busy() const override { return Connecting(); }

    // A screen reader is in use and the tree is in the registry's desktop.
    bool Serving() const { return bridge_.Embedded(); }
    bool SwitchedOn() const { return switch_.On(); }
    // A connection to the accessibility bus is open or being opened.
    bool Connecting() const { return !bridge_.Stopped(); }
    // Events the accessibility bus did not take in time, since connecting.
    unsigned long DroppedEvents() const { return bridge_.DroppedEvents(); }

private:
    void OnSwitch(bool on);

    ConnectionWatches watches_;
    AtspiBridge bridge_;
    // After the bridge: the switch's callbacks use it.
    AccessibilitySwitch switch_;
    bool askingAddress_ = false;
};

}  // namespace pellamo::toolkit::access
