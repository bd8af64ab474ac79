// Reads the game's screen the way a player watches it: which pad lights, and
// whether the status says LISTEN or PLAY.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <vector>

#include <X11/Xlib.h>

#include "tests/support/GameLayout.h"
#include "tests/support/Polling.h"
#include "tests/support/Screenshot.h"
#include "tests/support/XDriver.h"

namespace pellamo::e2e {

// Missing: no frame there, the pad is not drawn. Other: a colour in between,
// as while a frame is half drawn.
enum class PadLook { Resting, Lit, Missing, Other };
enum class StatusText { Blank, Listen, Play };

struct PadFrame {
    std::array<PadLook, 4> pads{};
    StatusText status = StatusText::Blank;

    bool Lit(testsupport::Direction direction) const {
        return pads[static_cast<std::size_t>(testsupport::Index(direction))] == PadLook::Lit;
    }
    bool AllResting() const;
};

// From a screenshot that holds the four probe strips and the status area.
PadFrame ReadFrame(const testsupport::Screenshot& screenshot);

// When a note lit, as closely as the looks tell: after the start of the last
// look that saw its pad at rest, and no later than the end of the first that
// saw it lit. Wall-clock time, to set beside other programs' logs.
struct NoteSpan {
    std::chrono::system_clock::time_point after, litBy;
};

struct Playback {
    std::vector<testsupport::Direction> notes;
    // One for each note.
    std::vector<NoteSpan> spans;
    // Whether the end was seen (PLAY showing, or the asked number of notes played)
    // before the timeout; notes holds what was seen either way.
    bool finished = false;
};

class PadWatcher {
public:
    // `scale`: the window is drawn that many times its design size.
    PadWatcher(testsupport::XDriver& driver, Window window, int scale = 1);
    int Scale() const { return scale_; }

    // One look at the window; rest-to-lit changes since the last look are notes.
    // It reads only the probe pixels and the status, so polling it often leaves
    // the CPU to the game and its audio thread.
    PadFrame Sample();
    // Notes since the last look that are not yet taken by one of the readers below.
    std::vector<testsupport::Direction> TakeNotes();

    // Collects notes until the status reads PLAY with every pad at rest.
    Playback ReadPlayback(testsupport::Clock::duration timeout);
    // For a screen without status text: collects until `count` notes have played
    // and every pad is back at rest.
    Playback ReadNotes(std::size_t count, testsupport::Clock::duration timeout);
    // Every note that lights during the whole span, for proving nothing happens.
    std::vector<testsupport::Direction> NotesDuring(testsupport::Clock::duration span);
    bool WaitUntil(const std::function<bool(const PadFrame&)>& condition, testsupport::Clock::duration timeout);

private:
    // The design area, read from the scaled window one pixel per design pixel.
    testsupport::Screenshot CaptureDesign(const testsupport::Rect& area);

    testsupport::XDriver& driver_;
    Window window_;
    int scale_;
    std::array<bool, 4> litBefore_{};
    std::vector<testsupport::Direction> pending_;
    std::vector<NoteSpan> pendingSpans_;
    std::array<std::chrono::system_clock::time_point, 4> restSeenAt_{};
};

}  // namespace pellamo::e2e
