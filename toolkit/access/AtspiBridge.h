// Serves the toolkit's accessible tree on the desktop's accessibility bus
// (AT-SPI) and tells screen readers of its changes. Started with the bus's
// address once the switch is on: connect, Hello, embed the application in
// the registry's desktop, then answer every call and send every event.
// Stopping is closing the connection; the registry forgets the application
// by itself. A failed connection or Hello closes the connection too, and the
// owner may start again (on the switch's next report). The registry may stall
// or be restarted while the bus stays: a failed Embed is tried again, ever
// less often, and a registry that comes back is embedded in at once, as GTK
// applications are.
#pragma once

#include <dbus/dbus.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/access/AccessibleTree.h"
#include "toolkit/access/AtspiMessages.h"
#include "toolkit/access/BusConnection.h"
#include "toolkit/access/ConnectionWatches.h"

namespace pellamo::toolkit::access {

class AtspiBridge final : public AccessibleEvents {
public:
    AtspiBridge(AccessibleTree& tree, ConnectionWatches& watches);
    ~AtspiBridge() override;
    AtspiBridge(const AtspiBridge&) = delete;
    AtspiBridge& operator=(const AtspiBridge&) = delete;

    // Connects to the accessibility bus at `address`, unless connected already.
    void Start(const std::string& address);
    void Stop();
    // No connection (never started, stopped, or failed): Start may be called.
    bool Stopped() const { return !connection_; }
    // In the registry's desktop: events go out from now on.
    bool Embedded() const { return embedded_; }

    // Dispatches what came in, then does the actions clients asked for and
    // closes a connection that failed or was stopped meanwhile.
    void Dispatch();
    bool HasQueuedMessages() const;
    // When the next Embed is due after one failed; nullopt while none is.
    std::optional<std::chrono::steady_clock::time_point> RetryDue() const { return retryAt_; }
    // The first retry waits this long, each further one twice as long as
    // the last, up to RetryMost.
    static constexpr std::chrono::milliseconds RetryFirst{1000};
    static constexpr std::chrono::milliseconds RetryMost{16000};

    // Events dropped because the bus did not take them in time.
    unsigned long DroppedEvents() const { return connection_ ? connection_->Dropped() : 0; }

    void NameChanged(NodeId node) override;
    void DescriptionChanged(NodeId node) override;
    void StateChanged(NodeId node, State state, bool on) override;
    void WindowShown(NodeId window) override;
    void WindowActivated(NodeId window) override;
    void WindowDeactivated(NodeId window) override;
    void ChildrenChanged(NodeId node) override;

private:
    static DBusHandlerResult OnCall(DBusConnection*, DBusMessage* message, void* self);
    static DBusHandlerResult OnSignal(DBusConnection*, DBusMessage* message, void* self);
    void OnHello(bool ok);
    void Embed();
    void EmbedAgain();
    void OnEmbedded(DBusMessage& reply);
    void AnnounceWhatIsActive();
    void Emit(NodeId source, const char* interface, const char* member, const std::string& kind, std::int32_t detail1,
              const EventValue& value);
    void RememberChildren(NodeId node);
    void Close();

    AccessibleTree& tree_;
    ConnectionWatches& watches_;
    std::unique_ptr<BusConnection> connection_;
    ServedApplication application_;
    bool embedded_ = false;
    bool embedding_ = false;
    bool watchingRegistry_ = false;
    // An Embed went out before, which the registry may yet take.
    bool askedBefore_ = false;
    std::optional<std::chrono::steady_clock::time_point> retryAt_;
    std::chrono::milliseconds retryWait_ = RetryFirst;
    bool closeRequested_ = false;
    std::vector<NodeId> pendingActions_;
    // The children each object had when last told, to say which came or went.
    std::map<NodeId, std::vector<NodeId>> knownChildren_;
};

}  // namespace pellamo::toolkit::access
