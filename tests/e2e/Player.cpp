#include "Player.h"

namespace pellamo::e2e {

Player::Player(XDriver& driver, Window window, PadWatcher& watcher)
    : driver_(driver), window_(window), watcher_(watcher) {}

void Player::startWithKey(unsigned long keysym) { driver_.PressKey(keysym); }

void Player::startWithClick() {
    const int scale = watcher_.scale();
    driver_.Click(window_, CentreX(StartPicture) * scale, CentreY(StartPicture) * scale, Button1);
}

bool Player::answer(Direction direction, Hand hand) {
    if (hand == Hand::Keys)
        driver_.PressKey(Pad(direction).keysym);
    else
        driver_.Click(window_, CentreX(Pad(direction).area) * watcher_.scale(),
                      CentreY(Pad(direction).area) * watcher_.scale(), Button1);
    const bool lit = watcher_.waitUntil([&](const PadFrame& frame) { return frame.lit(direction); }, ShortWait);
    const bool rested = watcher_.waitUntil([](const PadFrame& frame) { return frame.allResting(); }, ShortWait);
    watcher_.takeNotes();
    return lit && rested;
}

bool Player::answerAll(const std::vector<Direction>& directions, Hand hand) {
    for (Direction direction : directions)
        if (!answer(direction, hand)) return false;
    return true;
}

std::vector<Direction> Player::winRound(Hand hand) {
    watcher_.takeNotes();
    startWithKey(XK_Return);
    const Playback playback = watcher_.readPlayback(LongWait);
    if (!playback.finished || playback.notes.empty()) return {};
    if (!answerAll(playback.notes, hand)) return {};
    return playback.notes;
}

}  // namespace pellamo::e2e
