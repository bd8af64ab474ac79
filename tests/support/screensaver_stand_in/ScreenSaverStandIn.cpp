// A stand-in for the desktop's screen saver service on a private session bus,
// for the tests: it owns org.freedesktop.ScreenSaver, answers Inhibit with a
// new cookie and UnInhibit with nothing, as GNOME's and KDE's do, and writes
// one line per call to the file named on its command line:
//   Inhibit <cookie> <application name> | <reason>
//   UnInhibit <cookie>
//   SimulateUserActivity
// With a delay it answers Inhibit that many milliseconds late, as a busy
// desktop shell does, still taking other calls meanwhile, and writes
//   Answered <cookie>
// as the answer goes out.
//   ScreenSaverStandIn LOG [DELAY_MS]   (DBUS_SESSION_BUS_ADDRESS names the bus)
#include <dbus/dbus.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* Interface = "org.freedesktop.ScreenSaver";

void Record(std::FILE* log, const std::string& line) {
    std::fprintf(log, "%s\n", line.c_str());
    std::fflush(log);
}

DBusMessage* AnswerTo(DBusMessage* call, std::uint32_t* cookie) {
    DBusMessage* reply = dbus_message_new_method_return(call);
    if (reply != nullptr && cookie != nullptr) {
        dbus_message_append_args(reply, DBUS_TYPE_UINT32, cookie, DBUS_TYPE_INVALID);
    }
    return reply;
}

void Send(DBusConnection* bus, DBusMessage* reply) {
    if (reply == nullptr) return;
    dbus_connection_send(bus, reply, nullptr);
    dbus_message_unref(reply);
}

using Clock = std::chrono::steady_clock;

struct LateAnswer {
    Clock::time_point due;
    DBusMessage* reply;
    std::uint32_t cookie;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: ScreenSaverStandIn LOG [DELAY_MS]\n");
        return 2;
    }
    const auto delay = std::chrono::milliseconds(argc == 3 ? std::atoi(argv[2]) : 0);
    std::FILE* log = std::fopen(argv[1], "a");
    if (log == nullptr) return 1;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* bus = dbus_bus_get(DBUS_BUS_SESSION, &error);
    if (bus == nullptr) {
        std::fprintf(stderr, "no session bus: %s\n", error.message);
        return 1;
    }
    if (dbus_bus_request_name(bus, Interface, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
        DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        std::fprintf(stderr, "cannot own %s\n", Interface);
        return 1;
    }
    Record(log, "ready");
    std::uint32_t nextCookie = 1;
    std::vector<LateAnswer> late;
    for (;;) {
        int waitMs = -1;
        if (!late.empty()) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(late.front().due - Clock::now()).count();
            waitMs = static_cast<int>(std::max<long long>(left, 0));
        }
        if (!dbus_connection_read_write(bus, waitMs)) break;
        while (!late.empty() && late.front().due <= Clock::now()) {
            Send(bus, late.front().reply);
            Record(log, "Answered " + std::to_string(late.front().cookie));
            late.erase(late.begin());
        }
        while (DBusMessage* message = dbus_connection_pop_message(bus)) {
            if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL &&
                dbus_message_has_interface(message, Interface)) {
                const std::string member = dbus_message_get_member(message);
                if (member == "Inhibit") {
                    const char* application = "";
                    const char* reason = "";
                    dbus_message_get_args(message, nullptr, DBUS_TYPE_STRING, &application, DBUS_TYPE_STRING, &reason,
                                          DBUS_TYPE_INVALID);
                    std::uint32_t cookie = nextCookie++;
                    Record(log, "Inhibit " + std::to_string(cookie) + " " + application + " | " + reason);
                    if (delay.count() > 0) {
                        late.push_back({Clock::now() + delay, AnswerTo(message, &cookie), cookie});
                    } else {
                        Send(bus, AnswerTo(message, &cookie));
                    }
                } else if (member == "UnInhibit") {
                    std::uint32_t cookie = 0;
                    dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
                    Record(log, "UnInhibit " + std::to_string(cookie));
                    Send(bus, AnswerTo(message, nullptr));
                } else {
                    Record(log, member);
                    Send(bus, AnswerTo(message, nullptr));
                }
            }
            dbus_message_unref(message);
        }
    }
    return 0;
}
