// A gamepad's device node (an evdev or hidraw node), opened a second time by
// the game only to be told when the pad has news: the kernel queues each
// event for every reader, so a readable node wakes the event loop the moment
// the pad changes, while SDL reads the same event from its own descriptor.
// X11's wait would otherwise sleep through a press, since nothing tells the X
// connection about a pad.
#pragma once

namespace pellamo::toolkit {

class PadNode {
public:
    // Opens the node read-only and non-blocking; Watchable() is false when
    // there is no path (a pad SDL made up) or it cannot be opened.
    explicit PadNode(const char* path);
    ~PadNode();
    PadNode(PadNode&& other) noexcept;
    PadNode& operator=(PadNode&& other) noexcept;
    PadNode(const PadNode&) = delete;
    PadNode& operator=(const PadNode&) = delete;

    bool Watchable() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    // Discards what has queued up since the last call. A node that fails (the
    // pad is being pulled out) is closed, so that it cannot wake the loop
    // again and again.
    void Drain();

private:
    void Close();
    int fd_ = -1;
};

}  // namespace pellamo::toolkit
