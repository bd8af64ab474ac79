#include "HardeningFixture.h"

namespace pellamo::hardening {

using namespace e2e;

void HardeningGameTest::expectTheNextRoundPlays(std::size_t notes) {
    x().Focus(window(), 2, 2);
    // What the watcher saw while an error box covered the window is no note.
    EXPECT_TRUE(watcher().waitUntil([](const PadFrame& frame) { return frame.allResting(); }, ShortWait))
        << "the pads did not come to rest";
    watcher().takeNotes();
    player().startWithKey(XK_Return);
    const Playback playback = watcher().readPlayback(LongWait);
    EXPECT_TRUE(playback.finished) << "the next round did not reach PLAY";
    EXPECT_EQ(playback.notes.size(), notes) << Describe(playback.notes);
}

bool HardeningGameTest::winRoundWhoseSaveFails() {
    watcher().takeNotes();
    player().startWithKey(XK_Return);
    const Playback playback = watcher().readPlayback(LongWait);
    if (!playback.finished || playback.notes.empty()) return false;
    const std::vector<Direction> allButLast(playback.notes.begin(), playback.notes.end() - 1);
    if (!player().answerAll(allButLast, Hand::Keys)) return false;
    const Direction last = playback.notes.back();
    x().PressKey(Pad(last).keysym);
    return watcher().waitUntil([&](const PadFrame& frame) { return frame.lit(last); }, ShortWait);
}

}  // namespace pellamo::hardening
