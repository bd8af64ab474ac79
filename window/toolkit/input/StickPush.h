// An analogue stick read as four arrow keys, one key per push: the stick has
// to come back near the centre before the next push counts, so a stick held
// against the rim, drifting or wobbling at the threshold never answers twice.
#pragma once

namespace pellamo::toolkit {

class StickPush {
public:
    // Axis values run from -32768 to 32767 (SDL's range), negative being
    // left and up. A push is past half-way to the rim; the centre is within a
    // quarter, about the dead zone of a worn stick, so the gap between the two
    // is the hysteresis that a drifting stick cannot cross twice.
    static constexpr int PushAt = 16384;
    static constexpr int CentreWithin = 8192;

    // Takes the new value of one axis; returns the virtual arrow key (Keys.h)
    // of a push that starts with it, or 0.
    int MoveX(int value);
    int MoveY(int value);
    bool Pushed() const { return pushed_; }

private:
    int Judge();

    int x_ = 0, y_ = 0;
    bool pushed_ = false;
};

}  // namespace pellamo::toolkit
