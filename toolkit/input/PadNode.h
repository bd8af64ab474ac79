// A gamepad's device nodes, opened a second time by the game only to be told
// when the pad has news: the kernel queues each evdev event for every reader,
// so a readable node wakes the event loop the moment the pad changes, while
// SDL reads the same event from its own descriptor. X11's wait would
// otherwise sleep through a press, since nothing tells the X connection about
// a pad.
//
// A pad that SDL reads through hidraw (a player who asked for SDL's HIDAPI
// drivers) is watched through its evdev siblings instead (HidrawSiblings.h):
// its hidraw node has a report every few milliseconds, news or not. So is
// SDL's pad made of a pair of Joy-Cons, through both Joy-Cons' siblings.
#pragma once

#include <chrono>
#include <span>
#include <vector>

namespace pellamo::toolkit {

class PadNode {
public:
    using Clock = std::chrono::steady_clock;

    // Opens the node (or a hidraw node's evdev siblings) read-only and
    // non-blocking; Watchable() is false when there is no path (one of SDL's
    // virtual pads), or nothing can be opened.
    explicit PadNode(const char* path);
    ~PadNode();
    PadNode(PadNode&& other) noexcept;
    PadNode& operator=(PadNode&& other) noexcept;
    PadNode(const PadNode&) = delete;
    PadNode& operator=(const PadNode&) = delete;

    bool Watchable() const { return !fds_.empty(); }
    std::span<const int> Descriptors() const { return fds_; }
    // Discards what has queued up since the last call, news taken at now. A
    // node that fails (the pad is being pulled out) is closed, so that it
    // cannot wake the loop again and again.
    void Drain(Clock::time_point now);
    // Whether the pad must be read every few milliseconds at now rather than
    // waited for. A hidraw reader's queue holds 64 reports and drops the new
    // ones once full, so after a quiet stretch SDL's first read brings only
    // stale reports: a press is in the reports that come after, and the pad
    // is read until they have come, ReadAfterNewsMs after its last news.
    bool ReadsNow(Clock::time_point now) const { return now < readUntil_; }

    // Several report intervals of the slowest pad (a Joy-Con's 15 ms).
    static constexpr int ReadAfterNewsMs = 100;

private:
    void Open(const char* path);
    void CloseAll();
    std::vector<int> fds_;
    // Set for evdev siblings standing in for a hidraw node.
    bool staleQueue_ = false;
    Clock::time_point readUntil_{};
};

}  // namespace pellamo::toolkit
