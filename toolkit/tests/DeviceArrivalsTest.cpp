// The system's news of input devices coming and going, which the event loop
// sleeps on instead of looking for new pads now and then: the device folder's
// changes, udev's announcements (in a network namespace of the test's own,
// where udev's listeners hear only the test), and the whole way from a pad
// plugged in to the sleeping loop opening it, on an X server of its own.
#include <poll.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <SDL.h>

#include "tests/support/EnvironmentVariable.h"
#include "tests/support/PrivateNetwork.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UdevAnnouncement.h"
#include "tests/support/XvfbSession.h"
#include "tests/support/pad_injector/VirtualPadDescription.h"
#include "toolkit/events/DisplayWait.h"
#include "toolkit/input/DeviceArrivals.h"
#include "toolkit/input/GameControllers.h"
#include "toolkit/input/UdevMonitor.h"

namespace pellamo::toolkit::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

bool Readable(int fd) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1;
}

// Whether the arrivals would wake a wait now; takes the news if so, as the loop does.
bool Wakes(DeviceArrivals& arrivals) {
    pollfd fds[2] = {{-1, 0, 0}, {-1, 0, 0}};
    const int watched = arrivals.Watch(fds);
    if (::poll(fds, static_cast<nfds_t>(watched), 0) <= 0) return false;
    return arrivals.Take(std::span(fds, static_cast<std::size_t>(watched)));
}

TEST(DeviceArrivals, EachChangeOfANodeInTheDeviceFolderWakesTheWaitOnceAndQuietDoesNot) {
    testsupport::TempFolder devices{"pellamo-devices"};
    DeviceArrivals arrivals(devices.Path().string());
    const std::filesystem::path node = devices / "event21";
    const struct {
        const char* name;
        std::function<bool()> change;
    } cases[] = {
        {"a node made", [&] { return ::mkfifo(node.c_str(), 0600) == 0; }},
        {"its permissions set, as udev does once the node is usable", [&] { return ::chmod(node.c_str(), 0660) == 0; }},
        {"renamed into place", [&] { return ::rename(node.c_str(), (devices / "event22").c_str()) == 0; }},
        {"removed", [&] { return ::unlink((devices / "event22").c_str()) == 0; }},
    };
    EXPECT_FALSE(Wakes(arrivals)) << "woken with nothing changed";
    for (const auto& c : cases) {
        ASSERT_TRUE(c.change()) << c.name;
        EXPECT_TRUE(Wakes(arrivals)) << c.name << " did not wake the wait";
        EXPECT_FALSE(Wakes(arrivals)) << c.name << " woke the wait again after its news was taken";
    }
}

// udev's announcement of a new input device wakes the wait; those of other
// devices (a laptop's battery reports every so often) are left out by the
// kernel before they reach the game at all.
TEST(DeviceArrivals, UdevsNewsOfAnInputDeviceWakesTheWaitAndNewsOfOtherDevicesDoesNot) {
    const testsupport::PrivateNetworkRun run = testsupport::RunInPrivateNetwork([]() -> std::string {
        UdevMonitor monitor;
        if (!monitor.Open()) return "no udev monitor (libudev.so.1 or its socket missing)";
        std::string error;
        for (const char* other : {"power_supply", "net", "hidraw"}) {
            if (!testsupport::AnnounceToUdevListeners("change", other, "", error)) return error;
            if (Readable(monitor.Descriptor())) return std::string("news of a ") + other + " device woke the wait";
        }
        if (!testsupport::AnnounceToUdevListeners("add", "input", "/dev/input/event21", error)) return error;
        if (!Readable(monitor.Descriptor())) return "news of an input device did not wake the wait";
        monitor.Drain();
        if (Readable(monitor.Descriptor())) return "the news was still there once taken";
        return "";
    });
    if (!run.ran) GTEST_SKIP() << run.failure;
    EXPECT_EQ(run.failure, "");
}

// The whole way on X11, where nothing else would wake the loop: a pad plugged
// in while the loop sleeps is opened at once, also one whose announcement in
// SDL's queue was taken away unseen (an error box's loop drops what it has no
// use for), since the system's news makes the loop look at SDL's list.
class PadArrivalOnX11 : public ::testing::TestWithParam<bool> {};

TEST_P(PadArrivalOnX11, APadPluggedInWhileTheLoopSleepsIsOpenedAtOnce) {
    const bool announcementLost = GetParam();
    testsupport::XvfbSession x;
    testsupport::SetOrUnsetVariable("SDL_VIDEODRIVER", "x11");
    testsupport::SetOrUnsetVariable("DISPLAY", x.DisplayName().c_str());
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("pad arrival", 0, 0, 145, 145, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();

    testsupport::TempFolder devices{"pellamo-devices"};
    {
        GameControllers pads(devices.Path().string());
        ASSERT_TRUE(pads.Open());
        ASSERT_EQ(pads.Count(), 0);
        // The window's first events are over before the pad comes, so that
        // only the pad's arrival can wake the loop then.
        SDL_Event event;
        while (WaitOnDisplay(event, 100, window, &pads) == 1) pads.Take(event);

        Clock::time_point plugged{};
        std::thread plug([&] {
            std::this_thread::sleep_for(100ms);
            const SDL_VirtualJoystickDesc desc = testsupport::VirtualPadDescription("Pellamo arrival test pad");
            if (SDL_JoystickAttachVirtualEx(&desc) < 0) return;
            if (announcementLost) SDL_FlushEvents(SDL_JOYDEVICEADDED, SDL_CONTROLLERDEVICEREMAPPED);
            plugged = Clock::now();
            // What the kernel and udev do for a real pad: its node appears.
            std::FILE* node = std::fopen((devices / "event23").c_str(), "w");
            if (node != nullptr) std::fclose(node);
        });
        const Clock::time_point deadline = Clock::now() + 3s;
        while (pads.Count() == 0 && Clock::now() < deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (WaitOnDisplay(event, static_cast<int>(left), window, &pads) == 1) pads.Take(event);
        }
        const Clock::time_point opened = Clock::now();
        plug.join();
        ASSERT_NE(plugged, Clock::time_point{}) << "the test could not plug its pad in: " << SDL_GetError();
        EXPECT_EQ(pads.Count(), 1) << "the loop slept through the pad's arrival";
        // A coarse bound: the old once-a-second look took up to a second.
        EXPECT_LT(opened - plugged, 500ms)
            << "the pad was opened only " << std::chrono::duration<double, std::milli>(opened - plugged).count()
            << " ms after it came";
        for (int index = SDL_NumJoysticks() - 1; index >= 0; --index) {
            if (SDL_JoystickIsVirtual(index)) SDL_JoystickDetachVirtual(index);
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    testsupport::SetOrUnsetVariable("DISPLAY", nullptr);
    testsupport::SetOrUnsetVariable("SDL_VIDEODRIVER", nullptr);
}

INSTANTIATE_TEST_SUITE_P(Announcement, PadArrivalOnX11, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("LostFromSdlsQueue") : std::string("InSdlsQueue");
                         });

}  // namespace
}  // namespace pellamo::toolkit::testing
