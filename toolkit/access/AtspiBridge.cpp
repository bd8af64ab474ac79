#include "toolkit/access/AtspiBridge.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "toolkit/access/ObjectReference.h"

namespace pellamo::toolkit::access {
namespace {

constexpr const char* RegistryName = "org.a11y.atspi.Registry";

// The registry's answer to Embed: its desktop.
bool ReadDesktop(DBusMessage& reply, BusRef& desktop) {
    DBusMessageIter args;
    return dbus_message_get_type(&reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN && dbus_message_iter_init(&reply, &args) &&
           ReadRef(args, desktop);
}

// The application's root, as Embed and Unembed name it.
MessagePtr SocketCall(const char* member, const std::string& uniqueName) {
    MessagePtr call(dbus_message_new_method_call(RegistryName, RootPath, "org.a11y.atspi.Socket", member));
    DBusMessageIter it;
    dbus_message_iter_init_append(call.get(), &it);
    AppendRef(it, BusRef{uniqueName, RootPath});
    return call;
}

}  // namespace

AtspiBridge::AtspiBridge(AccessibleTree& tree, ConnectionWatches& watches) : tree_(tree), watches_(watches) {}

AtspiBridge::~AtspiBridge() { Close(); }

void AtspiBridge::Start(const std::string& address) {
    if (connection_) return;
    std::string error;
    connection_ = BusConnection::Open(address, watches_, error);
    if (!connection_) return;
    connection_->Hello([this](bool ok) { OnHello(ok); });
}

void AtspiBridge::OnHello(bool ok) {
    if (!ok) {
        Stop();
        return;
    }
    application_ = ServedApplication{};
    application_.uniqueName = connection_->UniqueName();
    static const DBusObjectPathVTable objects{nullptr, OnCall, nullptr, nullptr, nullptr, nullptr};
    dbus_connection_register_fallback(connection_->Raw(), AccessiblePathPrefix, &objects, this);
    dbus_connection_register_object_path(connection_->Raw(), CachePath, &objects, this);
    watchingRegistry_ = dbus_connection_add_filter(connection_->Raw(), OnSignal, this, nullptr) != 0;
    // With no error to fill in, this does not wait for the bus's answer.
    dbus_bus_add_match(connection_->Raw(),
                       "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                       "member='NameOwnerChanged',arg0='org.a11y.atspi.Registry'",
                       nullptr);
    retryWait_ = RetryFirst;
    Embed();
}

void AtspiBridge::Embed() {
    if (embedding_) return;
    retryAt_.reset();
    // The registry lists an application once per Embed: one it stalled on
    // may still be taken, so it is undone first. The registry takes both
    // in order; an Unembed of nothing does nothing.
    if (askedBefore_) {
        MessagePtr undo = SocketCall("Unembed", application_.uniqueName);
        dbus_message_set_no_reply(undo.get(), TRUE);
        connection_->Send(std::move(undo));
    }
    askedBefore_ = true;
    embedding_ = connection_->Call(SocketCall("Embed", application_.uniqueName),
                                   [this](DBusMessage& reply) { OnEmbedded(reply); });
    if (!embedding_) Stop();
}

// The registry restarted, or came up for the first time: it knows nobody.
void AtspiBridge::EmbedAgain() {
    embedded_ = false;
    retryWait_ = RetryFirst;
    Embed();
}

void AtspiBridge::OnEmbedded(DBusMessage& reply) {
    embedding_ = false;
    BusRef desktop;
    if (!ReadDesktop(reply, desktop)) {
        // Without the registry nobody finds the game: a stalled one may
        // answer later, a missing one may be started.
        retryAt_ = std::chrono::steady_clock::now() + retryWait_;
        retryWait_ = std::min(retryWait_ * 2, RetryMost);
        return;
    }
    retryWait_ = RetryFirst;
    application_.desktop = desktop;
    embedded_ = true;
    knownChildren_.clear();
    RememberChildren(ApplicationNode);
    AnnounceWhatIsActive();
}

// A screen reader that switched accessibility on looked for the active window
// before the game was there, so the game says which it is.
void AtspiBridge::AnnounceWhatIsActive() {
    std::vector<NodeId> focused;
    std::vector<NodeId> pending{ApplicationNode};
    while (!pending.empty()) {
        const NodeId node = pending.back();
        pending.pop_back();
        for (NodeId child : tree_.Children(node)) {
            const auto view = tree_.View(child);
            if (!view) continue;
            if (node == ApplicationNode && view->states.Has(State::Active)) {
                StateChanged(child, State::Active, true);
                WindowActivated(child);
            }
            if (view->states.Has(State::Focused)) focused.push_back(child);
            pending.push_back(child);
        }
    }
    for (NodeId node : focused) StateChanged(node, State::Focused, true);
}

void AtspiBridge::RememberChildren(NodeId node) { knownChildren_[node] = tree_.Children(node); }

DBusHandlerResult AtspiBridge::OnCall(DBusConnection*, DBusMessage* message, void* data) {
    auto* self = static_cast<AtspiBridge*>(data);
    if (dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    Answer answer = AnswerCall(*message, self->tree_, self->application_);
    if (dbus_message_get_no_reply(message) == 0) self->connection_->Send(std::move(answer.reply));
    if (answer.actOn) self->pendingActions_.push_back(*answer.actOn);
    return DBUS_HANDLER_RESULT_HANDLED;
}

DBusHandlerResult AtspiBridge::OnSignal(DBusConnection*, DBusMessage* message, void* data) {
    auto* self = static_cast<AtspiBridge*>(data);
    // Only the bus itself says who owns a name; anyone may send the signal.
    if (!dbus_message_is_signal(message, DBUS_INTERFACE_DBUS, "NameOwnerChanged") ||
        !dbus_message_has_sender(message, DBUS_SERVICE_DBUS)) {
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    const char *name = nullptr, *previous = nullptr, *owner = nullptr;
    if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &previous, DBUS_TYPE_STRING,
                               &owner, DBUS_TYPE_INVALID) ||
        std::strcmp(name, RegistryName) != 0) {
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    if (owner[0] != '\0') {
        self->EmbedAgain();
    } else {
        // Gone, and with it the list it kept; its successor is told of the
        // game as it comes.
        self->embedded_ = false;
        self->retryAt_.reset();
    }
    return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
}

void AtspiBridge::Dispatch() {
    if (connection_ && !closeRequested_) {
        connection_->DispatchQueued();
        if (!connection_->Connected()) closeRequested_ = true;
    }
    if (connection_ && !closeRequested_ && retryAt_ && std::chrono::steady_clock::now() >= *retryAt_) Embed();
    // Actions run here, after their replies went out and outside libdbus's
    // dispatch, since what they set off may change the tree or stop the bridge.
    auto actions = std::exchange(pendingActions_, {});
    for (NodeId node : actions) tree_.DoAction(node);
    if (closeRequested_) Close();
}

bool AtspiBridge::HasQueuedMessages() const {
    return closeRequested_ || !pendingActions_.empty() || (connection_ && connection_->HasQueuedMessages());
}

// Inside libdbus's dispatch the connection must live on, so it is closed
// from Dispatch.
void AtspiBridge::Stop() {
    embedded_ = false;
    closeRequested_ = connection_ != nullptr;
}

void AtspiBridge::Close() {
    if (connection_ && watchingRegistry_) dbus_connection_remove_filter(connection_->Raw(), OnSignal, this);
    watchingRegistry_ = false;
    connection_.reset();
    embedded_ = false;
    embedding_ = false;
    askedBefore_ = false;
    retryAt_.reset();
    closeRequested_ = false;
    pendingActions_.clear();
}

void AtspiBridge::Emit(NodeId source, const char* interface, const char* member, const std::string& kind,
                       std::int32_t detail1, const EventValue& value) {
    if (!embedded_ || closeRequested_) return;
    connection_->Send(EventMessage(source, interface, member, kind, detail1, 0, value));
}

void AtspiBridge::NameChanged(NodeId node) {
    if (const auto view = tree_.View(node)) {
        Emit(node, ObjectEvents, "PropertyChange", "accessible-name", 0, view->name);
    }
}

void AtspiBridge::DescriptionChanged(NodeId node) {
    if (const auto view = tree_.View(node)) {
        Emit(node, ObjectEvents, "PropertyChange", "accessible-description", 0, view->description);
    }
}

void AtspiBridge::StateChanged(NodeId node, State state, bool on) {
    Emit(node, ObjectEvents, "StateChanged", StateName(state), on ? 1 : 0, std::int32_t{0});
}

void AtspiBridge::WindowShown(NodeId window) { Emit(window, WindowEvents, "Create", "", 0, std::int32_t{0}); }

// The toolkit reports the "active" state's change itself, just before.
void AtspiBridge::WindowActivated(NodeId window) { Emit(window, WindowEvents, "Activate", "", 0, std::int32_t{0}); }

void AtspiBridge::WindowDeactivated(NodeId window) { Emit(window, WindowEvents, "Deactivate", "", 0, std::int32_t{0}); }

void AtspiBridge::ChildrenChanged(NodeId node) {
    const auto known = knownChildren_.find(node);
    const std::vector<NodeId> before = known != knownChildren_.end() ? known->second : std::vector<NodeId>{};
    RememberChildren(node);
    for (const ChildChange& change : ChildChanges(before, knownChildren_[node])) {
        Emit(node, ObjectEvents, "ChildrenChanged", change.added ? "add" : "remove", change.index,
             NodeRef(application_.uniqueName, change.child));
    }
}

}  // namespace pellamo::toolkit::access
