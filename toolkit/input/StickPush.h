// An analogue stick read as the four D-pad buttons, one press per push: the
// stick has to come back near the centre before the next push counts, so a
// stick held against the rim, drifting or wobbling at the threshold never
// answers twice.
#pragma once

namespace pellamo::toolkit {

class StickPush {
public:
    // Axis values run from -32768 to 32767 (SDL's range), negative being
    // left and up. A push goes PushFraction of the way to the rim; the centre
    // is within CentreFraction, about the dead zone of a worn stick, so the
    // gap between the two is the hysteresis a drifting stick cannot cross twice.
    static constexpr int Travel = 32768;
    static constexpr double PushFraction = 0.5;
    static constexpr double CentreFraction = 0.25;
    static constexpr int PushAt = static_cast<int>(Travel * PushFraction);
    static constexpr int CentreWithin = static_cast<int>(Travel * CentreFraction);

    // Takes the new value of one axis; returns the pad button (PadButtons.h)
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
