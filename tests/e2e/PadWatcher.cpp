/*
 * Turns repeated small captures of the window into notes. Each look classifies four pads and the
 * status from a few pixels, and a pad that changes to lit is queued as a note together with the
 * time span in which it lit. The readers poll such looks until their condition holds or time runs
 * out, then empty the queue, so a note is handed out once.
 */
#include "tests/e2e/PadWatcher.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pellamo::e2e {

using namespace testsupport;
namespace {

PadLook LookOf(const Screenshot& screenshot, Direction direction) {
    const PadProbe spot = Probe(direction);
    // The frame pixel comes first, since the ground colour means nothing where no pad is drawn.
    if (!IsPurplish(screenshot.At(spot.frameX, spot.y))) return PadLook::Missing;
    const Rgb ground = screenshot.At(spot.groundX, spot.y);
    if (Near(ground, RestingGround, 6)) return PadLook::Resting;
    if (Near(ground, LitGround)) return PadLook::Lit;
    return PadLook::Other;
}

StatusText StatusIn(const Screenshot& screenshot) {
    // The tail is tested before the head: ink there means the longer LISTEN, and only without it
    // does ink in the head mean PLAY.
    if (screenshot.Count(StatusTailArea, IsPurplish) > 0) return StatusText::Listen;
    if (screenshot.Count(StatusHeadArea, IsPurplish) > 0) return StatusText::Play;
    return StatusText::Blank;
}

}  // namespace

bool PadFrame::AllResting() const {
    return std::all_of(pads.begin(), pads.end(), [](PadLook look) { return look == PadLook::Resting; });
}

PadFrame ReadFrame(const Screenshot& screenshot) {
    PadFrame frame;
    for (Direction direction : AllDirections)
        frame.pads[static_cast<std::size_t>(Index(direction))] = LookOf(screenshot, direction);
    frame.status = StatusIn(screenshot);
    return frame;
}

PadWatcher::PadWatcher(XDriver& driver, Window window, int scale) : driver_(driver), window_(window), scale_(scale) {}

Screenshot PadWatcher::CaptureDesign(const Rect& area) {
    if (scale_ == 1) return driver_.Capture(window_, area);
    const Screenshot scaled =
        driver_.Capture(window_, {area.x * scale_, area.y * scale_, area.width * scale_, area.height * scale_});
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
    // Takes the top left pixel of each scaled block: at scale 2, design pixel (10, 5) is read at
    // (20, 10). The result keeps design coordinates, so the probes work at any scale.
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) pixels.push_back(scaled.At(x * scale_, y * scale_));
    return Screenshot(area, std::move(pixels));
}

PadFrame PadWatcher::Sample() {
    // Taken before the first capture, as the other time is taken after the last, so the span
    // brackets the real change however long the captures take.
    const auto started = std::chrono::system_clock::now();
    PadFrame frame;
    for (Direction direction : AllDirections) {
        frame.pads[static_cast<std::size_t>(Index(direction))] =
            LookOf(CaptureDesign(ProbeStrip(direction)), direction);
    }
    frame.status = StatusIn(CaptureDesign(StatusArea));
    const auto ended = std::chrono::system_clock::now();
    for (Direction direction : AllDirections) {
        const auto index = static_cast<std::size_t>(Index(direction));
        auto& wasLit = litBefore_[index];
        const PadLook look = frame.pads[index];
        // Lit, Other, Lit is one note, while Lit, Resting, Lit is two. A pad lit before any look
        // saw it at rest still counts, with the clock's epoch as its start.
        if (look == PadLook::Lit && !wasLit) {
            pending_.push_back(direction);
            pendingSpans_.push_back({restSeenAt_[index], ended});
        }
        if (look == PadLook::Resting) restSeenAt_[index] = started;
        // An unclear reading keeps the previous one.
        if (look == PadLook::Resting || look == PadLook::Lit) wasLit = look == PadLook::Lit;
    }
    return frame;
}

std::vector<Direction> PadWatcher::TakeNotes() {
    std::vector<Direction> notes;
    notes.swap(pending_);
    pendingSpans_.clear();
    return notes;
}

bool PadWatcher::WaitUntil(const std::function<bool(const PadFrame&)>& condition, Clock::duration timeout) {
    return PollUntil([&] { return condition(Sample()); }, timeout);
}

Playback PadWatcher::ReadPlayback(Clock::duration timeout) {
    Playback playback;
    playback.finished = WaitUntil(
        [](const PadFrame& frame) { return frame.status == StatusText::Play && frame.AllResting(); }, timeout);
    // Copied before TakeNotes, which clears the spans along with the notes.
    playback.spans = pendingSpans_;
    playback.notes = TakeNotes();
    return playback;
}

Playback PadWatcher::ReadNotes(std::size_t count, Clock::duration timeout) {
    Playback playback;
    playback.finished = WaitUntil(
        [&](const PadFrame& frame) {
            // Sample has already queued this look's notes, and notes left over from before the
            // call count too.
            const auto seen = pending_.size();
            return seen >= count && frame.AllResting();
        },
        timeout);
    playback.spans = pendingSpans_;
    playback.notes = TakeNotes();
    return playback;
}

std::vector<Direction> PadWatcher::NotesDuring(Clock::duration span) {
    TakeNotes();
    // A condition that never holds keeps the looks going for the whole span.
    WaitUntil([](const PadFrame&) { return false; }, span);
    return TakeNotes();
}

}  // namespace pellamo::e2e
