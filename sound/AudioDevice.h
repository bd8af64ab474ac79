// The SDL audio device the pad sounds play on, one sound at a time.
//
// The sound server is an outside party that may stop answering at any moment
// (a headset switching profile, a server restarting, a machine waking up), and
// SDL's calls that start the audio subsystem and open or close a device wait on
// it without limit. So those calls run on a thread of this class's own: the
// window's thread only asks for the device and hands sounds to its callback,
// and a stalled server holds that thread, never the game.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <SDL_stdinc.h>

struct SDL_Thread;

namespace pellamo::sound {

class AudioDevice {
public:
    using Clock = std::chrono::steady_clock;

    AudioDevice();
    // Shutdown, with no wait beyond ShutdownLimit.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Asks for the default device in the format of MixerFormat.h, SDL
    // converting for it where the hardware differs, and returns at once. Once
    // an open has failed, asking again does nothing until RequestClose.
    void RequestOpen();
    // Asks for the device to be closed and the audio subsystem stopped, since
    // an open device wakes the process every period; returns at once.
    void RequestClose();
    // Waits for the open asked for, at most until grace has passed since it was
    // asked for; true when the device is open and nothing else is pending.
    bool WaitForOpen(Clock::duration grace);

    // Plays samples from their start, replacing any sound playing. They must
    // outlive the sound: until Finished() or Stop().
    void Start(const std::vector<std::int16_t>& samples);
    // Drops the sound playing, if any; the device goes on with silence.
    void Stop();
    // True once the last sample has been handed to the device, or when
    // nothing was started.
    bool Finished() const;

    // Closes the device and ends the thread, waiting for it until the
    // deadline. False when the sound server still holds the thread: it is then
    // left behind, owning what it uses, and the process must not shut SDL's
    // audio down (that would wait for the same server).
    bool Shutdown(Clock::time_point deadline);

    static constexpr Clock::duration ShutdownLimit = std::chrono::milliseconds(250);

private:
    struct Shared;
    // The device thread's loop: does what is asked, one SDL call at a time.
    static void Serve(const std::shared_ptr<Shared>& shared);
    // On SDL's PipeWire driver, while the device is open: reopens it with a
    // larger buffer once the graph's step has outgrown its own (GraphStep.h).
    // The device open afterwards; 0 when it could not be opened again.
    static Uint32 FollowStep(Shared& s, std::unique_lock<std::mutex>& lock, Uint32 id);
    // Before a close: lets the graph play what it was handed.
    static void AwaitDrain(Shared& s, std::unique_lock<std::mutex>& lock);
    static int SDLCALL RunThread(void* share);

    std::shared_ptr<Shared> shared_;
    // An SDL thread, so that SDL frees what it keeps for the thread when it ends.
    // Null when it could not be made: the sounds are then silent.
    SDL_Thread* thread_ = nullptr;
    bool leftBehind_ = false;
};

}  // namespace pellamo::sound
