// How SDL's PipeWire driver is kept whole when PipeWire's graph runs in steps
// longer than the game's buffer, as it does for a Bluetooth headset.
//
// SDL 2.26's PipeWire driver calls the game's callback once per step of the
// graph and hands the graph exactly one buffer: a step longer than the buffer
// is filled with silence after it, and every note comes out in pieces. A buffer
// longer than the step is kept, not lost: PipeWire plays it over as many steps
// as it lasts and asks again only then, so the buffer must be at least one
// step, and any more only adds delay. Nothing in SDL tells the step, and
// PipeWire's own settings do not either where a device (not a setting) chose
// it; the callbacks' pace does: once per step while the buffer is shorter.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <optional>
#include <vector>

namespace pellamo::sound {

// When the latest callbacks of a device came; written by SDL's audio thread,
// read by the device's thread. Never waits and never allocates on the audio
// thread.
class CallbackCadence {
public:
    using Clock = std::chrono::steady_clock;

    // Forgets what was noted; only while no device calls back.
    void Restart();
    // One callback, now.
    void Note();
    // How many callbacks were noted since Restart.
    long Count() const { return count_.load(std::memory_order_acquire); }
    // The times between the callbacks numbered from first on (0 is the first
    // since Restart), oldest first; only the latest Kept callbacks are kept.
    std::vector<Clock::duration> IntervalsFrom(long first) const;

    static constexpr int Kept = 4;

private:
    std::array<std::atomic<Clock::rep>, Kept> times_{};
    std::atomic<long> count_{0};
};

// The least buffer that SDL's PipeWire driver needs, in frames at the mixing
// rate, judged from the times between its callbacks with a buffer of
// bufferFrames: bufferFrames itself once a callback came about as soon as the
// buffer lasts; a larger one where callbacks came once per longer step;
// nothing while the intervals so far do not tell. Right after an open one
// interval far longer than the buffer tells, so that a round's first sound
// does not wait long; later it may be a machine that held the audio thread,
// and two in a row must agree (oneMayTell false), since a buffer grown for
// nothing adds its delay for the rest of the run.
std::optional<int> FramesForStep(const std::vector<CallbackCadence::Clock::duration>& intervals, int bufferFrames,
                                 bool oneMayTell);

// Follows a device's callbacks for as long as it is open: a headset that
// takes over mid-round makes the graph's step longer while notes play. A step
// that shrinks again is not seen (the buffer then sets the pace), and only
// adds delay, never a gap.
class StepWatch {
public:
    // A device was opened with a buffer of frames, its cadence restarted.
    void Begin(int frames);
    // What the callbacks since the last verdict say: a larger buffer where the
    // step has outgrown this one, nothing where it fits or they do not tell yet.
    std::optional<int> Outgrown(const CallbackCadence& cadence);
    // Whether the callbacks have told at all since Begin.
    bool Told() const { return told_; }
    // The buffer of the device open now.
    int Frames() const { return frames_; }

private:
    int frames_ = 0;
    long from_ = 0;
    bool told_ = false;
};

}  // namespace pellamo::sound
