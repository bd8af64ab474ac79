// Where the audio device is, and what the window's thread asks of it: the one
// state the window's thread and the device's thread share (AudioDevice.h), kept
// under their lock. The device's thread does one step at a time, as Next says;
// the window's thread only asks, and never waits on a step.
#pragma once

namespace pellamo::sound {

class DeviceState {
public:
    // What the device's thread is to do next.
    enum class Step { Wait, Open, Close, End };

    // The window's thread. AskOpen and AskClose are true when they asked for
    // something new, which the device's thread must then be told of.
    // AskOpen does nothing while the device is wanted open, so an open that
    // failed is tried again only after an AskClose: the game asks once a round.
    bool AskOpen();
    bool AskClose();
    // For good: the device is closed, if open, and the thread ends.
    void AskEnd();

    // The device's thread.
    Step Next() const;
    void Opening();
    void Opened(bool succeeded);
    void Closing();
    void Closed();
    // Instead of Closed, while closing: where the device is wanted open again
    // the device, still playing, stays open (true), since a close and an open
    // in a row left PipeWire silent for most of a second at its longest steps.
    bool KeptOpen();
    void Ended();

    // Open, and nothing else asked: a sound may start.
    bool Ready() const;
    // Nothing under way and nothing left to do: Ready is the final answer
    // until the window's thread asks again.
    bool Settled() const;
    // An open under way is no longer what is asked, so any wait within it may stop.
    bool OpenOverruled() const { return asked_ != Asked::Open; }
    bool HasEnded() const { return device_ == Device::Ended; }
    // A close under way is no longer the last word: the device is wanted open
    // again, or the thread is to end.
    bool CloseOverruled() const { return asked_ != Asked::Closed; }

private:
    // Reopen: a close was asked, then an open, before the device's thread
    // had acted on the close. The device is closed first, so an open that failed
    // is tried again, and a server that came back meanwhile is the one heard.
    enum class Asked { Closed, Open, Reopen, End };
    enum class Device { Closed, Opening, Open, Failed, Closing, Ended };

    Asked asked_ = Asked::Closed;
    Device device_ = Device::Closed;
};

}  // namespace pellamo::sound
