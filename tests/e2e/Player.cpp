/*
 * Drives the window with keys and clicks and uses the watcher both to read the tune and to confirm
 * each answer. Click points are design coordinates times the watcher's scale.
 */
#include "tests/e2e/Player.h"

namespace pellamo::e2e {

using namespace testsupport;

Player::Player(XDriver& driver, Window window, PadWatcher& watcher)
    : driver_(driver), window_(window), watcher_(watcher) {}

void Player::StartWithKey(unsigned long keysym) { driver_.PressKey(keysym); }

void Player::StartWithClick() {
    const int scale = watcher_.Scale();
    driver_.Click(window_, CentreX(StartPicture) * scale, CentreY(StartPicture) * scale, Button1);
}

bool Player::Answer(Direction direction, Hand hand) {
    if (hand == Hand::Keys)
        driver_.PressKey(Pad(direction).keysym);
    else
        driver_.Click(window_, CentreX(Pad(direction).area) * watcher_.Scale(),
                      CentreY(Pad(direction).area) * watcher_.Scale(), Button1);
    const bool lit = watcher_.WaitUntil([&](const PadFrame& frame) { return frame.Lit(direction); }, ShortWait);
    const bool rested = watcher_.WaitUntil([](const PadFrame& frame) { return frame.AllResting(); }, ShortWait);
    // The answer's own flash was queued as a note; dropping it keeps it out of the next tune read.
    watcher_.TakeNotes();
    return lit && rested;
}

bool Player::AnswerAll(const std::vector<Direction>& directions, Hand hand) {
    for (Direction direction : directions)
        if (!Answer(direction, hand)) return false;
    return true;
}

std::vector<Direction> Player::WinRound(Hand hand) {
    // Notes left from earlier would otherwise be read as the start of this tune and answered.
    watcher_.TakeNotes();
    StartWithKey(XK_Return);
    const Playback playback = watcher_.ReadPlayback(LongWait);
    if (!playback.finished || playback.notes.empty()) return {};
    if (!AnswerAll(playback.notes, hand)) return {};
    return playback.notes;
}

}  // namespace pellamo::e2e
