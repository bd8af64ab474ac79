// Whether an assistive technology (a screen reader) wants the program's
// accessible tree: the desktop says so through org.a11y.Status on the
// session bus (IsEnabled || ScreenReaderEnabled). Read once and then watched,
// so a screen reader started while the game runs is noticed; nothing else is
// connected or loaded while it is off. The bus may stall: every call is
// asynchronous, and a missing bus or launcher simply means off.
#pragma once

#include <dbus/dbus.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "toolkit/access/BusConnection.h"
#include "toolkit/access/ConnectionWatches.h"

namespace pellamo::toolkit::access {

class AccessibilitySwitch {
public:
    // `changed` is called from Dispatch with every reading of the status,
    // also when it did not change, so a failed bring-up can be retried.
    // `sessionAddress` is nullopt when there is no session bus.
    AccessibilitySwitch(ConnectionWatches& watches, const std::optional<std::string>& sessionAddress,
                        std::function<void(bool on)> changed);
    ~AccessibilitySwitch();
    AccessibilitySwitch(const AccessibilitySwitch&) = delete;
    AccessibilitySwitch& operator=(const AccessibilitySwitch&) = delete;

    bool On() const { return isEnabled_ || screenReaderEnabled_; }
    // Asks the bus launcher for the accessibility bus's address; nullopt
    // when it cannot be had.
    void AskBusAddress(std::function<void(std::optional<std::string>)> onAddress);

    void Dispatch();
    bool HasQueuedMessages() const;

private:
    static DBusHandlerResult Filter(DBusConnection*, DBusMessage* message, void* self);
    void OnHello(bool ok);
    void ReadStatus();
    void TakeStatus(DBusMessageIter& dictionary);
    void Report();
    void Drop();

    std::function<void(bool)> changed_;
    std::unique_ptr<BusConnection> session_;
    // The unique name of org.a11y.Bus's owner, once known; empty otherwise.
    std::string launcherOwner_;
    bool dropRequested_ = false;
    bool isEnabled_ = false;
    bool screenReaderEnabled_ = false;
};

}  // namespace pellamo::toolkit::access
