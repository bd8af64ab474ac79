#include "PadWatcher.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace pellamo::e2e {
namespace {

PadLook lookOf(const Screenshot& screenshot, Direction direction) {
    const PadProbe spot = Probe(direction);
    if (!IsPurplish(screenshot.At(spot.frameX, spot.y))) return PadLook::Missing;
    const Rgb ground = screenshot.At(spot.groundX, spot.y);
    if (Near(ground, RestingGround, 6)) return PadLook::Resting;
    if (Near(ground, LitGround)) return PadLook::Lit;
    return PadLook::Other;
}

StatusText statusIn(const Screenshot& screenshot) {
    if (screenshot.Count(StatusTailArea, IsPurplish) > 0) return StatusText::Listen;
    if (screenshot.Count(StatusHeadArea, IsPurplish) > 0) return StatusText::Play;
    return StatusText::Blank;
}

}  // namespace

bool PadFrame::allResting() const {
    return std::all_of(pads.begin(), pads.end(), [](PadLook look) { return look == PadLook::Resting; });
}

PadFrame readFrame(const Screenshot& screenshot) {
    PadFrame frame;
    for (Direction direction : AllDirections)
        frame.pads[static_cast<std::size_t>(Index(direction))] = lookOf(screenshot, direction);
    frame.status = statusIn(screenshot);
    return frame;
}

PadWatcher::PadWatcher(XDriver& driver, Window window, int scale) : driver_(driver), window_(window), scale_(scale) {}

Screenshot PadWatcher::captureDesign(const Rect& area) {
    if (scale_ == 1) return driver_.Capture(window_, area);
    const Screenshot scaled =
        driver_.Capture(window_, {area.x * scale_, area.y * scale_, area.width * scale_, area.height * scale_});
    std::vector<Rgb> pixels;
    pixels.reserve(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) pixels.push_back(scaled.At(x * scale_, y * scale_));
    return Screenshot(area, std::move(pixels));
}

PadFrame PadWatcher::sample() {
    PadFrame frame;
    for (Direction direction : AllDirections) {
        frame.pads[static_cast<std::size_t>(Index(direction))] =
            lookOf(captureDesign(ProbeStrip(direction)), direction);
    }
    frame.status = statusIn(captureDesign(StatusArea));
    for (Direction direction : AllDirections) {
        auto& wasLit = litBefore_[static_cast<std::size_t>(Index(direction))];
        const PadLook look = frame.pads[static_cast<std::size_t>(Index(direction))];
        if (look == PadLook::Lit && !wasLit) pending_.push_back(direction);
        // An unclear reading keeps the previous one.
        if (look == PadLook::Resting || look == PadLook::Lit) wasLit = look == PadLook::Lit;
    }
    return frame;
}

std::vector<Direction> PadWatcher::takeNotes() {
    std::vector<Direction> notes;
    notes.swap(pending_);
    return notes;
}

bool PadWatcher::waitUntil(const std::function<bool(const PadFrame&)>& condition, Clock::duration timeout) {
    return PollUntil([&] { return condition(sample()); }, timeout);
}

Playback PadWatcher::readPlayback(Clock::duration timeout) {
    Playback playback;
    playback.finished = waitUntil(
        [](const PadFrame& frame) { return frame.status == StatusText::Play && frame.allResting(); }, timeout);
    playback.notes = takeNotes();
    return playback;
}

Playback PadWatcher::readNotes(std::size_t count, Clock::duration timeout) {
    Playback playback;
    playback.finished = waitUntil(
        [&](const PadFrame& frame) {
            const auto seen = pending_.size();
            return seen >= count && frame.allResting();
        },
        timeout);
    playback.notes = takeNotes();
    return playback;
}

std::vector<Direction> PadWatcher::notesDuring(Clock::duration span) {
    takeNotes();
    waitUntil([](const PadFrame&) { return false; }, span);
    return takeNotes();
}

}  // namespace pellamo::e2e
