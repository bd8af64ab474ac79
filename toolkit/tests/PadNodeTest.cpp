// A pad's device nodes as the event loop watches them, in a /dev and sysfs of
// the test's own (tests/support/HidrawPadTree.h): this machine has no hidraw
// pad.
#include <poll.h>

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/HidrawPadTree.h"
#include "tests/support/TempFolder.h"
#include "toolkit/input/PadNode.h"

namespace pellamo::toolkit::testing {
namespace {

using Clock = PadNode::Clock;
using testsupport::HidrawPadTree;

// A hidraw pad's tree in a folder of its own for each test.
class PadNodeTest : public ::testing::Test {
protected:
    testsupport::TempFolder folder_{"pellamo-pad-nodes"};
    HidrawPadTree tree{folder_.Path()};
};

std::set<std::string> WatchedNodes(const HidrawPadTree& tree, const PadNode& node) {
    std::set<std::string> names;
    for (const int fd : node.Descriptors()) names.insert(tree.NodeOf(fd));
    return names;
}

// Whether the wait would wake now for what the nodes hold; empties them if so,
// as the loop does.
bool Wakes(PadNode& node, Clock::time_point now) {
    std::vector<pollfd> fds;
    for (const int fd : node.Descriptors()) fds.push_back(pollfd{fd, POLLIN, 0});
    const bool woke = poll(fds.data(), fds.size(), 0) > 0;
    if (woke) node.Drain(now);
    return woke;
}

TEST_F(PadNodeTest, WatchesTheNodesThatHaveNewsOnlyWhenThePadChanges) {
    const struct {
        const char* name;
        std::string path;
        std::set<std::string> watched;
    } cases[] = {
        {"a hidraw pad: its evdev siblings but the motion sensors",
         tree.Path(HidrawPadTree::Hidraw),
         {"dev/input/event7", "dev/input/event9"}},
        {"a hidraw pad without siblings: the hidraw node", tree.Path(HidrawPadTree::LoneHidraw), {"dev/hidraw4"}},
        {"an evdev pad: its node", tree.Path(HidrawPadTree::PadEvents), {"dev/input/event7"}},
        {"SDL's pair of Joy-Cons: both Joy-Cons' siblings but their motion sensors",
         tree.Path(HidrawPadTree::JoyConPair),
         {"dev/input/event10", "dev/input/event12"}},
        {"no path (one of SDL's virtual pads)", "", {}},
    };
    for (const auto& c : cases) {
        const PadNode node(c.path.c_str());
        EXPECT_EQ(WatchedNodes(tree, node), c.watched) << c.name;
        EXPECT_EQ(node.Watchable(), !c.watched.empty()) << c.name;
    }
}

// A PlayStation pad sends a report every 4 ms, and its motion sensors change
// with every one of them; nothing of that may wake the wait, a press must.
TEST_F(PadNodeTest, AHidrawPadThatReportsAllTheTimeWakesTheWaitOnlyForAPress) {
    PadNode node(tree.Path(HidrawPadTree::Hidraw).c_str());
    ASSERT_TRUE(node.Watchable());
    const Clock::time_point start = Clock::now();
    constexpr int Reports = 250;  // a second of a PlayStation pad's reports
    int wakeUps = 0;
    for (int report = 0; report < Reports; ++report) {
        ASSERT_TRUE(tree.Send(HidrawPadTree::Hidraw));
        ASSERT_TRUE(tree.Send(HidrawPadTree::MotionEvents));
        if (Wakes(node, start)) ++wakeUps;
    }
    EXPECT_EQ(wakeUps, 0) << "woken by " << wakeUps << " of " << Reports << " reports that changed nothing";
    EXPECT_FALSE(node.ReadsNow(start));

    ASSERT_TRUE(tree.Send(HidrawPadTree::PadEvents));
    EXPECT_TRUE(Wakes(node, start)) << "a press did not wake the wait";
    // SDL's hidraw queue is stale after the quiet stretch: the press is in
    // the reports after it, so the pad is read for a while, then waited for.
    EXPECT_TRUE(node.ReadsNow(start));
    EXPECT_TRUE(node.ReadsNow(start + std::chrono::milliseconds(PadNode::ReadAfterNewsMs - 1)));
    EXPECT_FALSE(node.ReadsNow(start + std::chrono::milliseconds(PadNode::ReadAfterNewsMs)));
    ASSERT_TRUE(tree.Send(HidrawPadTree::TouchpadEvents));
    EXPECT_TRUE(Wakes(node, start)) << "a touch of the touchpad did not wake the wait";
}

// SDL reads a pair of Joy-Cons through both hidraw nodes, which report every
// 15 ms; a press on either Joy-Con wakes the wait, and the pair is then read
// past the stale hidraw queues.
TEST_F(PadNodeTest, APairOfJoyConsWakesTheWaitOnlyForAPressOnEither) {
    PadNode node(tree.Path(HidrawPadTree::JoyConPair).c_str());
    const Clock::time_point start = Clock::now();
    for (int report = 0; report < 60; ++report) {
        for (const char* chatty : {HidrawPadTree::LeftJoyConHidraw, HidrawPadTree::LeftJoyConMotion,
                                   HidrawPadTree::RightJoyConHidraw, HidrawPadTree::RightJoyConMotion}) {
            ASSERT_TRUE(tree.Send(chatty));
        }
        ASSERT_FALSE(Wakes(node, start)) << "woken by report " << report << ", which changed nothing";
    }
    for (const char* press : {HidrawPadTree::LeftJoyConEvents, HidrawPadTree::RightJoyConEvents}) {
        ASSERT_TRUE(tree.Send(press));
        EXPECT_TRUE(Wakes(node, start)) << "a press on " << press << " did not wake the wait";
        EXPECT_TRUE(node.ReadsNow(start));
    }
}

// SDL reads an evdev pad from a node of its own that queues every change: the
// first read after a quiet stretch brings the press itself.
TEST_F(PadNodeTest, AnEvdevPadIsWaitedForAgainRightAfterItsNews) {
    PadNode node(tree.Path(HidrawPadTree::PadEvents).c_str());
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(tree.Send(HidrawPadTree::PadEvents));
    EXPECT_TRUE(Wakes(node, start));
    EXPECT_FALSE(node.ReadsNow(start));
}

}  // namespace
}  // namespace pellamo::toolkit::testing
