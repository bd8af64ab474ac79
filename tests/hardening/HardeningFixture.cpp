/*
 * Drives whole rounds through the player and the pad watcher, one to prove that the game still
 * plays after a fault, one to win up to the moment its save fails.
 */
#include "tests/hardening/HardeningFixture.h"

namespace pellamo::hardening {

using namespace testsupport;

using namespace e2e;

void HardeningGameTest::ExpectTheNextRoundPlays(std::size_t notes) {
    X().Focus(GameWindow(), 2, 2);
    // What the watcher saw while an error box covered the window is no note.
    EXPECT_TRUE(Watcher().WaitUntil([](const PadFrame& frame) { return frame.AllResting(); }, ShortWait))
        << "the pads did not come to rest";
    Watcher().TakeNotes();
    ThePlayer().StartWithKey(XK_Return);
    const Playback playback = Watcher().ReadPlayback(LongWait);
    EXPECT_TRUE(playback.finished) << "the next round did not reach PLAY";
    // After a won round of two notes, callers pass 3.
    EXPECT_EQ(playback.notes.size(), notes) << Describe(playback.notes);
}

bool HardeningGameTest::WinRoundWhoseSaveFails() {
    Watcher().TakeNotes();
    ThePlayer().StartWithKey(XK_Return);
    const Playback playback = Watcher().ReadPlayback(LongWait);
    // An empty playback must stop here, since end() - 1 and back() below need at least one note.
    if (!playback.finished || playback.notes.empty()) return false;
    // Of three notes, two go through AnswerAll and the third is pressed separately below.
    const std::vector<Direction> allButLast(playback.notes.begin(), playback.notes.end() - 1);
    if (!ThePlayer().AnswerAll(allButLast, Hand::Keys)) return false;
    const Direction last = playback.notes.back();
    X().PressKey(Pad(last).keysym);
    return Watcher().WaitUntil([&](const PadFrame& frame) { return frame.Lit(last); }, ShortWait);
}

}  // namespace pellamo::hardening
