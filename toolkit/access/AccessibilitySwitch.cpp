#include "toolkit/access/AccessibilitySwitch.h"

#include <cstring>
#include <utility>

namespace pellamo::toolkit::access {
namespace {

constexpr const char* LauncherName = "org.a11y.Bus";
constexpr const char* LauncherPath = "/org/a11y/bus";
constexpr const char* StatusInterface = "org.a11y.Status";

}  // namespace

AccessibilitySwitch::AccessibilitySwitch(ConnectionWatches& watches, const std::optional<std::string>& sessionAddress,
                                         std::function<void(bool on)> changed)
    : changed_(std::move(changed)) {
    if (!sessionAddress) return;
    std::string error;
    session_ = BusConnection::Open(*sessionAddress, watches, error);
    if (!session_) return;
    dbus_connection_add_filter(session_->Raw(), Filter, this, nullptr);
    session_->Hello([this](bool ok) { OnHello(ok); });
}

AccessibilitySwitch::~AccessibilitySwitch() {
    if (session_) dbus_connection_remove_filter(session_->Raw(), Filter, this);
}

void AccessibilitySwitch::OnHello(bool ok) {
    if (!ok) {
        // A session bus that cannot say hello in time will not do better
        // later; accessibility stays off rather than waiting on it.
        Drop();
        return;
    }
    // With no error to fill in, these do not wait for the bus's answer.
    dbus_bus_add_match(session_->Raw(),
                       "type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
                       "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',arg0='org.a11y.Status'",
                       nullptr);
    dbus_bus_add_match(session_->Raw(),
                       "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                       "member='NameOwnerChanged',arg0='org.a11y.Bus'",
                       nullptr);
    ReadStatus();
}

void AccessibilitySwitch::ReadStatus() {
    MessagePtr call(dbus_message_new_method_call(LauncherName, LauncherPath, DBUS_INTERFACE_PROPERTIES, "GetAll"));
    const char* interface = StatusInterface;
    dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &interface, DBUS_TYPE_INVALID);
    // Asking must not start a bus launcher (its .service file would).
    dbus_message_set_auto_start(call.get(), FALSE);
    session_->Call(std::move(call), [this](DBusMessage& reply) {
        DBusMessageIter args;
        if (dbus_message_get_type(&reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN && dbus_message_iter_init(&reply, &args) &&
            dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_ARRAY) {
            // The bus names who answered: the launcher's own connection,
            // the only one whose word on the status counts from now on.
            const char* sender = dbus_message_get_sender(&reply);
            launcherOwner_ = sender != nullptr ? sender : "";
            DBusMessageIter dictionary;
            dbus_message_iter_recurse(&args, &dictionary);
            TakeStatus(dictionary);
        } else {
            // No launcher: nobody can use the tree.
            isEnabled_ = screenReaderEnabled_ = false;
        }
        Report();
    });
}

void AccessibilitySwitch::TakeStatus(DBusMessageIter& dictionary) {
    while (dbus_message_iter_get_arg_type(&dictionary) == DBUS_TYPE_DICT_ENTRY) {
        DBusMessageIter entry, value;
        dbus_message_iter_recurse(&dictionary, &entry);
        const char* key = nullptr;
        dbus_message_iter_get_basic(&entry, &key);
        dbus_message_iter_next(&entry);
        dbus_message_iter_recurse(&entry, &value);
        if (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_BOOLEAN) {
            dbus_bool_t flag = FALSE;
            dbus_message_iter_get_basic(&value, &flag);
            if (std::strcmp(key, "IsEnabled") == 0) isEnabled_ = flag != 0;
            if (std::strcmp(key, "ScreenReaderEnabled") == 0) screenReaderEnabled_ = flag != 0;
        }
        dbus_message_iter_next(&dictionary);
    }
}

// Any client on the session bus may send a signal straight to the game's
// connection, past the match rules; a signal counts only from its true
// sender: the bus itself for a name's new owner (libdbus's own for the
// connection's end), the launcher's connection for its status.
DBusHandlerResult AccessibilitySwitch::Filter(DBusConnection*, DBusMessage* message, void* data) {
    auto* self = static_cast<AccessibilitySwitch*>(data);
    const char* sender = dbus_message_get_sender(message);
    if (dbus_message_is_signal(message, DBUS_INTERFACE_LOCAL, "Disconnected") &&
        dbus_message_has_path(message, DBUS_PATH_LOCAL) && sender == nullptr) {
        self->isEnabled_ = self->screenReaderEnabled_ = false;
        self->Report();
        self->Drop();
    } else if (dbus_message_is_signal(message, DBUS_INTERFACE_PROPERTIES, "PropertiesChanged") &&
               dbus_message_has_path(message, LauncherPath) && sender != nullptr && !self->launcherOwner_.empty() &&
               self->launcherOwner_ == sender) {
        DBusMessageIter args, changed;
        const char* interface = nullptr;
        if (!dbus_message_iter_init(message, &args) || dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_STRING) {
            return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
        }
        dbus_message_iter_get_basic(&args, &interface);
        if (std::strcmp(interface, StatusInterface) != 0 || !dbus_message_iter_next(&args) ||
            dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_ARRAY) {
            return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
        }
        dbus_message_iter_recurse(&args, &changed);
        self->TakeStatus(changed);
        // Properties named as changed without their values are read again.
        if (dbus_message_iter_next(&args) && dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_ARRAY &&
            dbus_message_iter_get_element_count(&args) > 0) {
            self->ReadStatus();
        } else {
            self->Report();
        }
    } else if (dbus_message_is_signal(message, DBUS_INTERFACE_DBUS, "NameOwnerChanged") &&
               dbus_message_has_sender(message, DBUS_SERVICE_DBUS)) {
        const char *name = nullptr, *previous = nullptr, *owner = nullptr;
        if (dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &previous,
                                  DBUS_TYPE_STRING, &owner, DBUS_TYPE_INVALID) &&
            std::strcmp(name, LauncherName) == 0) {
            self->launcherOwner_ = owner;
            if (owner[0] == '\0') {
                // The launcher is gone, and its accessibility bus with it.
                self->isEnabled_ = self->screenReaderEnabled_ = false;
                self->Report();
            } else {
                self->ReadStatus();
            }
        }
    }
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

void AccessibilitySwitch::AskBusAddress(std::function<void(std::optional<std::string>)> onAddress) {
    if (!session_ || dropRequested_) {
        onAddress(std::nullopt);
        return;
    }
    MessagePtr call(dbus_message_new_method_call(LauncherName, LauncherPath, "org.a11y.Bus", "GetAddress"));
    dbus_message_set_auto_start(call.get(), FALSE);
    auto handler = [onAddress](DBusMessage& reply) {
        std::string address;
        if (ReadStringReply(reply, address) && !address.empty()) {
            onAddress(address);
        } else {
            onAddress(std::nullopt);
        }
    };
    if (!session_->Call(std::move(call), handler)) onAddress(std::nullopt);
}

void AccessibilitySwitch::Report() {
    if (changed_) changed_(On());
}

// The connection is closed after its dispatch returns, never inside it.
void AccessibilitySwitch::Drop() { dropRequested_ = true; }

void AccessibilitySwitch::Dispatch() {
    if (session_ && !dropRequested_) session_->DispatchQueued();
    if (session_ && dropRequested_) {
        dbus_connection_remove_filter(session_->Raw(), Filter, this);
        session_.reset();
    }
}

bool AccessibilitySwitch::HasQueuedMessages() const {
    return (session_ && session_->HasQueuedMessages()) || (session_ && dropRequested_);
}

}  // namespace pellamo::toolkit::access
