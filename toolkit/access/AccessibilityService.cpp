/*
 * Starts and stops the accessibility bridge as the switch reports on or off. An on report asks the
 * launcher for the bus address, and the answer starts the bridge. Both share one set of watches.
 */
#include "toolkit/access/AccessibilityService.h"

#include "toolkit/access/SessionBusAddress.h"

namespace pellamo::toolkit::access {

AccessibilityService::AccessibilityService(AccessibleTree& tree)
    : AccessibilityService(tree, SessionBusAddressHere()) {}

AccessibilityService::AccessibilityService(AccessibleTree& tree, const std::optional<std::string>& sessionAddress)
    : bridge_(tree, watches_), switch_(watches_, sessionAddress, [this](bool on) { OnSwitch(on); }) {}

void AccessibilityService::OnSwitch(bool on) {
    if (!on) {
        bridge_.Stop();
        return;
    }
    // Each report while on is a chance to bring up a bridge that failed.
    if (!bridge_.Stopped() || askingAddress_) return;
    // Set before asking, since the callback can run inside the call; set afterwards, it would stay
    // true and block later attempts.
    askingAddress_ = true;
    switch_.AskBusAddress([this](std::optional<std::string> address) {
        askingAddress_ = false;
        // The switch may have gone off while the launcher was answering.
        if (address && switch_.On()) bridge_.Start(*address);
    });
}

void AccessibilityService::AddPollFds(std::vector<pollfd>& fds, std::optional<Clock::time_point>& deadline) const {
    watches_.AddPollFds(fds, deadline);
    if (const auto retry = bridge_.RetryDue(); retry && (!deadline || *retry < *deadline)) deadline = *retry;
    // Messages already queued need not wake poll, so a deadline of now keeps the loop from
    // sleeping on them.
    if (switch_.HasQueuedMessages() || bridge_.HasQueuedMessages()) deadline = Clock::now();
}

void AccessibilityService::Dispatch(std::span<const pollfd> fds) {
    watches_.Handle(fds);
    // Goes before the bridge, so one it starts is dispatched in the same pass.
    switch_.Dispatch();
    bridge_.Dispatch();
}

}  // namespace pellamo::toolkit::access
