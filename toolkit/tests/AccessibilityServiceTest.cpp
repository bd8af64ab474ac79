// The accessibility module against a real desktop's parts: a private session
// bus, the accessibility bus launcher and the registry, with a pyatspi client
// as the screen reader. The module runs on a thread of its own that sleeps in
// poll() on what AddPollFds gives, as the game's event loop does.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/AccessibilityBus.h"
#include "tests/support/Polling.h"
#include "toolkit/access/AccessibilityService.h"
#include "toolkit/tests/FakeAccessibleTree.h"

namespace pellamo::toolkit::access {
namespace {

using namespace std::chrono_literals;
using testing::FakeAccessibleTree;
using testing::FrameNode;
using testing::StartNode;
using testsupport::AccessibilityBus;
using testsupport::Clock;
using testsupport::LongWait;
using testsupport::PollUntil;
using testsupport::ShortWait;
using testsupport::ToolRun;

// The service and its tree live on this thread alone; the test hands it work
// through an eventfd, which is the only thing besides the service in its poll.
class ServiceThread {
public:
    explicit ServiceThread(std::optional<std::string> sessionAddress)
        : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), thread_([this, sessionAddress] { Run(sessionAddress); }) {}
    ~ServiceThread() { Quit(); }

    // Runs `work` on the service's thread and returns its result.
    template <typename Work>
    auto On(Work work) {
        using Result = decltype(work(std::declval<AccessibilityService&>(), std::declval<FakeAccessibleTree&>()));
        auto task = std::make_shared<std::packaged_task<Result()>>([this, work] { return work(*service_, tree_); });
        {
            std::lock_guard lock(mutex_);
            work_.push_back([task] { (*task)(); });
        }
        const std::uint64_t one = 1;
        EXPECT_EQ(::write(wake_, &one, sizeof one), static_cast<ssize_t>(sizeof one));
        return task->get_future().get();
    }

    bool Serving() {
        return On([](AccessibilityService& service, FakeAccessibleTree&) { return service.Serving(); });
    }
    // Times the poll returned for the service's own sake (not for the test's work).
    int Wakeups() const { return wakeups_; }
    int Starts() const { return tree_.starts; }

    // Ends the thread, the service's destructor included; how long that took.
    Clock::duration Quit() {
        if (!thread_.joinable()) return {};
        const auto asked = Clock::now();
        quit_ = true;
        const std::uint64_t one = 1;
        (void)!::write(wake_, &one, sizeof one);
        thread_.join();
        ::close(wake_);
        return Clock::now() - asked;
    }

private:
    void Run(const std::optional<std::string>& sessionAddress) {
        service_ = std::make_unique<AccessibilityService>(tree_, sessionAddress);
        while (!quit_) {
            std::vector<pollfd> fds{{wake_, POLLIN, 0}};
            std::optional<Clock::time_point> deadline;
            service_->AddPollFds(fds, deadline);
            int timeoutMs = -1;
            if (deadline) {
                timeoutMs = static_cast<int>(std::max<long long>(
                    0, std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count()));
            }
            ::poll(fds.data(), fds.size(), timeoutMs);
            if (fds[0].revents != 0) {
                std::uint64_t count = 0;
                (void)!::read(wake_, &count, sizeof count);
                std::vector<std::function<void()>> work;
                {
                    std::lock_guard lock(mutex_);
                    work.swap(work_);
                }
                for (auto& job : work) job();
            } else {
                ++wakeups_;
            }
            service_->Dispatch(fds);
        }
        service_.reset();
    }

    FakeAccessibleTree tree_;
    std::unique_ptr<AccessibilityService> service_;
    int wake_;
    std::atomic<bool> quit_{false};
    std::atomic<int> wakeups_{0};
    std::mutex mutex_;
    std::vector<std::function<void()>> work_;
    std::thread thread_;
};

bool Contains(const std::vector<pid_t>& pids, pid_t pid) {
    return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

// Wake-ups over an idle stretch: nothing but a bus's news may wake the loop.
int IdleWakeups(ServiceThread& service) {
    std::this_thread::sleep_for(500ms);  // let the last replies settle
    const int before = service.Wakeups();
    std::this_thread::sleep_for(2s);
    return service.Wakeups() - before;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(AccessibilityService, OffLeavesTheAccessibilityBusAloneAndNeverWakes) {
    AccessibilityBus desktop;
    ServiceThread service(desktop.SessionAddress());
    EXPECT_EQ(IdleWakeups(service), 0);
    EXPECT_FALSE(service.On([](AccessibilityService& s, FakeAccessibleTree&) { return s.SwitchedOn(); }));
    EXPECT_FALSE(Contains(desktop.AccessibilityBusPeers(), ::getpid()));
    EXPECT_EQ(desktop.Client({"apps"}, LongWait).output.find("APP pellamo-test"), std::string::npos);
}

TEST(AccessibilityService, ServesTheTreeOnceAScreenReaderSwitchesItOn) {
    AccessibilityBus desktop;
    ServiceThread service(desktop.SessionAddress());
    std::this_thread::sleep_for(300ms);
    ASSERT_FALSE(service.Serving());

    desktop.SetEnabled(true);
    ASSERT_TRUE(PollUntil([&] { return service.Serving(); }, LongWait));
    EXPECT_TRUE(Contains(desktop.AccessibilityBusPeers(), ::getpid()));

    const auto tree = desktop.Client({"tree", "pellamo-test"}, LongWait);
    ASSERT_TRUE(tree.Succeeded()) << tree.output;
    const char* const expected[] = {
        "TOOLKIT pellamo-test",
        "NODE 0|application|pellamo-test||",
        "NODE 1|frame|Pellamo|active,enabled,sensitive,showing,visible|",
        "NODE 2|push button|START|enabled,focusable,focused,sensitive,showing,visible|click",
        "NODE 2|label|Best: Lv.3  Speed: 5|enabled,showing,visible|",
    };
    for (const char* line : expected)
        EXPECT_NE(tree.output.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << tree.output;

    // A click through the screen reader reaches the tree.
    const auto click = desktop.Client({"click", "pellamo-test", "START"}, LongWait);
    EXPECT_NE(click.output.find("CLICKED True"), std::string::npos) << click.output;
    EXPECT_TRUE(PollUntil([&] { return service.Starts() == 1; }, ShortWait));

    // With the clients gone, serving costs no wake-ups either.
    EXPECT_EQ(IdleWakeups(service), 0);

    // Switched off again, the game leaves the accessibility bus.
    desktop.SetEnabled(false);
    EXPECT_TRUE(PollUntil([&] { return !Contains(desktop.AccessibilityBusPeers(), ::getpid()); }, LongWait, 100ms));
    EXPECT_FALSE(service.Serving());
}

TEST(AccessibilityService, NameChangesReachAListeningScreenReader) {
    AccessibilityBus desktop;
    ServiceThread service(desktop.SessionAddress());
    desktop.SetEnabled(true);
    ASSERT_TRUE(PollUntil([&] { return service.Serving(); }, LongWait));

    const auto output = desktop.Folder() / "listener.txt";
    auto listener = desktop.StartClient({"listen", "pellamo-test", "15"}, output);
    ASSERT_TRUE(PollUntil([&] { return ReadFile(output).find("READY") != std::string::npos; }, LongWait))
        << ReadFile(output) << ReadFile(output.string() + ".err");
    service.On([](AccessibilityService& s, FakeAccessibleTree& tree) {
        tree.Node(FrameNode).name = "Pellamo PLAY";
        s.Events().NameChanged(FrameNode);
        return 0;
    });
    EXPECT_TRUE(
        PollUntil([&] { return ReadFile(output).find("NAME frame|Pellamo PLAY") != std::string::npos; }, LongWait))
        << ReadFile(output) << ReadFile(output.string() + ".err");
}

// Whatever the buses do, the service lets the game quit within a second.
TEST(AccessibilityService, QuitsWithinASecondWhenABusStalls) {
    struct Case {
        const char* what;
        bool serveFirst;
        bool freezeSession;
    };
    const Case cases[] = {
        {"the accessibility bus stalls while events go out", true, false},
        {"the session bus stalls before the service starts", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AccessibilityBus desktop;
        if (c.freezeSession) desktop.FreezeSessionBus(true);
        ServiceThread service(desktop.SessionAddress());
        if (c.serveFirst) {
            desktop.SetEnabled(true);
            ASSERT_TRUE(PollUntil([&] { return service.Serving(); }, LongWait));
            desktop.FreezeAccessibilityBus(true);
            // Far more than the socket and the queue's cap take: the rest is dropped.
            const unsigned long dropped = service.On([](AccessibilityService& s, FakeAccessibleTree& tree) {
                for (int i = 0; i < 6000; ++i) {
                    tree.Node(FrameNode).name = std::string(1000, static_cast<char>('a' + i % 26));
                    s.Events().NameChanged(FrameNode);
                }
                return s.DroppedEvents();
            });
            EXPECT_GT(dropped, 0u);
        } else {
            std::this_thread::sleep_for(300ms);
        }
        EXPECT_LT(service.Quit(), 1s);
    }
}

TEST(AccessibilityService, ComesUpAgainAfterAFailedHello) {
    AccessibilityBus desktop;
    ServiceThread service(desktop.SessionAddress());
    desktop.FreezeAccessibilityBus(true);
    desktop.SetEnabled(true);
    // The Hello's deadline passes and the connection is closed.
    ASSERT_TRUE(PollUntil(
        [&] { return service.On([](AccessibilityService& s, FakeAccessibleTree&) { return s.Connecting(); }); },
        ShortWait));
    ASSERT_TRUE(PollUntil(
        [&] { return !service.On([](AccessibilityService& s, FakeAccessibleTree&) { return s.Connecting(); }); },
        LongWait, 50ms));
    EXPECT_FALSE(service.Serving());
    desktop.FreezeAccessibilityBus(false);
    // The next word from the switch is the retry.
    desktop.SetEnabled(false);
    desktop.SetEnabled(true);
    EXPECT_TRUE(PollUntil([&] { return service.Serving(); }, LongWait));
}

}  // namespace
}  // namespace pellamo::toolkit::access

namespace pellamo::toolkit::access {
namespace {

bool ServesFor(ServiceThread& service, AccessibilityBus& desktop) {
    return service.Serving() && Contains(desktop.AccessibilityBusPeers(), ::getpid());
}

// Another client on the session bus sends signals straight to the game's
// connection, saying the launcher is gone or accessibility is off; only the
// bus and the launcher may say so.
TEST(AccessibilityService, ForgedSwitchSignalsFromAnotherClientAreNotBelieved) {
    AccessibilityBus desktop;
    ServiceThread service(desktop.SessionAddress());
    desktop.SetEnabled(true);
    ASSERT_TRUE(PollUntil([&] { return service.Serving(); }, LongWait));
    const std::vector<std::string> names = desktop.SessionNamesOf(::getpid());
    ASSERT_EQ(names.size(), 1u) << "the service's own connection to the session bus";

    struct Forgery {
        const char* what;
        std::vector<std::string> arguments;
    };
    const Forgery forgeries[] = {
        {"the launcher gone",
         {"--dest", names[0], "-o", "/org/freedesktop/DBus", "-s", "org.freedesktop.DBus.NameOwnerChanged",
          "org.a11y.Bus", ":1.1", ""}},
        {"accessibility off",
         {"--dest", names[0], "-o", "/org/a11y/bus", "-s", "org.freedesktop.DBus.Properties.PropertiesChanged",
          "org.a11y.Status", "{'IsEnabled': <false>, 'ScreenReaderEnabled': <false>}", "@as []"}},
    };
    for (const Forgery& forgery : forgeries) {
        SCOPED_TRACE(forgery.what);
        const ToolRun sent = desktop.EmitOnSession(forgery.arguments);
        ASSERT_TRUE(sent.Succeeded()) << sent.output;
        std::this_thread::sleep_for(1s);
        EXPECT_TRUE(ServesFor(service, desktop)) << "the game left the accessibility bus on a forged signal";
    }
    // The launcher's own word still counts.
    desktop.SetEnabled(false);
    EXPECT_TRUE(PollUntil([&] { return !service.Serving(); }, LongWait));
}

// The registry crashes and is started again, or stalls past the Embed's
// deadline as accessibility is switched on: the game is listed in the
// registry's desktop again once the registry answers, and listed once.
TEST(AccessibilityService, IsListedAgainWhenTheRegistryComesBack) {
    struct Case {
        const char* what;
        bool stallWhileSwitchingOn;
    };
    const Case cases[] = {{"killed and started again", false}, {"stalled for 3 s as it is switched on", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AccessibilityBus desktop;
        ServiceThread service(desktop.SessionAddress());
        if (c.stallWhileSwitchingOn) {
            desktop.FreezeRegistry(true);
            desktop.SetEnabled(true);
            // Past the Embed's deadline, and past the first retry's.
            std::this_thread::sleep_for(CallDeadline + 1s);
            desktop.FreezeRegistry(false);
        } else {
            desktop.SetEnabled(true);
            ASSERT_TRUE(PollUntil([&] { return service.Serving(); }, LongWait));
            desktop.RestartRegistry();
        }
        const auto listed = [&] {
            const ToolRun apps = desktop.Client({"apps"}, LongWait);
            std::size_t count = 0;
            for (std::size_t at = apps.output.find("APP pellamo-test"); at != std::string::npos;
                 at = apps.output.find("APP pellamo-test", at + 1)) {
                ++count;
            }
            return count;
        };
        EXPECT_TRUE(PollUntil([&] { return listed() > 0; }, LongWait, 200ms)) << "not listed again";
        EXPECT_TRUE(service.Serving());
        // Any retry still on its way has had its time: one entry, not two.
        std::this_thread::sleep_for(AtspiBridge::RetryFirst * 2);
        EXPECT_EQ(listed(), 1u);
    }
}

}  // namespace
}  // namespace pellamo::toolkit::access
