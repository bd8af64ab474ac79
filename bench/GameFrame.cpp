/*
 * Judges the game's state from window pixels alone. Each Frame takes one capture when built, and
 * its questions read that capture, so their answers agree with each other. WaitForFrame takes
 * fresh frames until a condition holds, and ReadTune passes it a condition that also records the
 * notes.
 */
#include "bench/GameFrame.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace pellamo::bench {

using namespace testsupport;

namespace {
constexpr Rect WholeWindow{0, 0, WindowSize, WindowSize};
}

Frame::Frame(XDriver& x, Window window) : shot_(x.Capture(window, WholeWindow)) {}

bool Frame::Valid() const {
    return !shot_.Empty() && shot_.Area().width == WindowSize && shot_.Area().height == WindowSize;
}

int Frame::Purplish(const Rect& area) const { return shot_.Count(area, IsPurplish); }

// A lit pad's ground is pale blue (210,210,255); a resting one is white.
int Frame::LitPad() const {
    for (const Direction direction : AllDirections) {
        const Rgb c = shot_.At(Probe(direction).groundX, Probe(direction).y);
        // Pale blue (210,210,255) passes all three tests; white (255,255,255) fails on red and
        // green.
        if (c.b > 230 && c.r < 230 && c.g < 230) return Index(direction);
    }
    return -1;
}

bool Frame::TitleScreen() const { return Purplish(StartPicture) >= DrawnStartPixels; }

bool Frame::WaitsForPlayer() const {
    return !TitleScreen() && Purplish(StatusHeadArea) > 0 && Purplish(StatusTailArea) == 0;
}

Frame WaitForFrame(XDriver& probe, Window window, const std::function<bool(const Frame&)>& wanted, const char* what) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
        Frame frame(probe, window);
        // Valid comes first, so the condition is not asked about a capture that is empty or of
        // another size.
        if (frame.Valid() && wanted(frame)) return frame;
        std::this_thread::sleep_for(2ms);
    }
    throw std::runtime_error(std::string("timed out waiting for ") + what);
}

std::vector<int> ReadTune(XDriver& probe, Window window) {
    std::vector<int> notes;
    int lit = -1;
    WaitForFrame(
        probe, window,
        [&](const Frame& f) {
            const int now = f.LitPad();
            // Only a change to a lit pad counts, so a note seen in many frames is stored once. A
            // repeated note needs a dark frame between: -1, 2, 2, -1, 2 gives 2, 2.
            if (now >= 0 && now != lit) notes.push_back(now);
            lit = now;
            return now < 0 && f.WaitsForPlayer();
        },
        "the end of the tune");
    if (notes.empty()) throw std::runtime_error("no note was played");
    return notes;
}

}  // namespace pellamo::bench
