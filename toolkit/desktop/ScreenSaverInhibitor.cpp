#include "toolkit/desktop/ScreenSaverInhibitor.h"

#include <cstring>
#include <utility>

namespace pellamo::toolkit {
namespace {

constexpr const char* ServiceName = "org.freedesktop.ScreenSaver";
constexpr const char* ServicePath = "/org/freedesktop/ScreenSaver";

// The errors that mean nobody offers the service here, as opposed to one
// that failed this once.
bool MeansNoService(const char* error) {
    for (const char* name : {DBUS_ERROR_SERVICE_UNKNOWN, DBUS_ERROR_NAME_HAS_NO_OWNER, DBUS_ERROR_UNKNOWN_METHOD,
                             DBUS_ERROR_UNKNOWN_OBJECT, DBUS_ERROR_UNKNOWN_INTERFACE}) {
        if (std::strcmp(error, name) == 0) return true;
    }
    return false;
}

}  // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(std::optional<std::string> sessionAddress)
    : address_(std::move(sessionAddress)) {}

ScreenSaverInhibitor::~ScreenSaverInhibitor() {
    if (!bus_ || !cookie_) return;
    LetGo(*cookie_);
    bus_->FlushFor(ExitFlush);
}

bool ScreenSaverInhibitor::Connect() {
    if (bus_ && bus_->Connected()) return true;
    bus_.reset();
    cookie_.reset();
    asking_ = false;
    if (!address_) return false;
    std::string error;
    bus_ = access::BusConnection::Open(*address_, watches_, error);
    if (!bus_) return false;
    // The Inhibit that follows is queued behind it; a failed Hello closes
    // the connection, which Dispatch notices.
    bus_->Hello([](bool) {});
    return true;
}

void ScreenSaverInhibitor::Hold(const std::string& application, const std::string& reason) {
    wanted_ = true;
    application_ = application;
    reason_ = reason;
    if (asking_ || cookie_) return;
    if (!Connect()) {
        NoService();
        return;
    }
    Ask();
}

void ScreenSaverInhibitor::Ask() {
    access::MessagePtr call(dbus_message_new_method_call(ServiceName, ServicePath, ServiceName, "Inhibit"));
    const char* application = application_.c_str();
    const char* reason = reason_.c_str();
    dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &application, DBUS_TYPE_STRING, &reason, DBUS_TYPE_INVALID);
    // Asking must not start a service: a desktop without one has none.
    dbus_message_set_auto_start(call.get(), FALSE);
    const auto onAnswer = [this](DBusMessage& reply) { OnAnswer(reply); };
    asking_ = bus_->Call(std::move(call), onAnswer, access::NoDeadline);
    if (!asking_) NoService();
}

void ScreenSaverInhibitor::OnAnswer(DBusMessage& reply) {
    asking_ = false;
    if (dbus_message_get_type(&reply) == DBUS_MESSAGE_TYPE_ERROR) {
        const char* error = dbus_message_get_error_name(&reply);
        if (error != nullptr && MeansNoService(error)) NoService();
        return;
    }
    dbus_uint32_t cookie = 0;
    if (!dbus_message_get_args(&reply, nullptr, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID)) return;
    if (wanted_) {
        cookie_ = cookie;
    } else {
        LetGo(cookie);  // the round ended while the service was busy
    }
}

void ScreenSaverInhibitor::Release() {
    wanted_ = false;
    // A hold still being asked for is let go as its answer comes.
    if (cookie_) LetGo(*std::exchange(cookie_, std::nullopt));
}

void ScreenSaverInhibitor::LetGo(std::uint32_t cookie) {
    access::MessagePtr call(dbus_message_new_method_call(ServiceName, ServicePath, ServiceName, "UnInhibit"));
    dbus_uint32_t value = cookie;
    dbus_message_append_args(call.get(), DBUS_TYPE_UINT32, &value, DBUS_TYPE_INVALID);
    dbus_message_set_no_reply(call.get(), TRUE);
    bus_->Send(std::move(call));
}

void ScreenSaverInhibitor::NoService() {
    if (wanted_ && OnNoService) OnNoService();
}

void ScreenSaverInhibitor::AddPollFds(std::vector<pollfd>& fds, std::optional<Clock::time_point>& deadline) const {
    if (!bus_) return;
    watches_.AddPollFds(fds, deadline);
    if (bus_->HasQueuedMessages() || !bus_->Connected()) deadline = Clock::now();
}

void ScreenSaverInhibitor::Dispatch(std::span<const pollfd> fds) {
    if (!bus_) return;
    watches_.Handle(fds);
    bus_->DispatchQueued();
    if (!bus_->Connected()) {
        // The bus went away, and every hold with it.
        bus_.reset();
        cookie_.reset();
        asking_ = false;
    }
}

}  // namespace pellamo::toolkit
