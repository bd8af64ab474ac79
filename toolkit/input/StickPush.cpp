#include "toolkit/input/StickPush.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/input/PadButtons.h"

namespace pellamo::toolkit {

int StickPush::MoveX(int value) {
    x_ = value;
    return Judge();
}

int StickPush::MoveY(int value) {
    y_ = value;
    return Judge();
}

int StickPush::Judge() {
    const int ax = std::abs(x_), ay = std::abs(y_);
    const int reach = std::max(ax, ay);
    if (pushed_) {
        // Only the centre ends a push: sliding along the rim to another
        // direction is still the same push.
        if (reach <= CentreWithin) pushed_ = false;
        return 0;
    }
    if (reach < PushAt) return 0;
    pushed_ = true;
    // A diagonal counts as its stronger axis; an exact diagonal as up or down.
    if (ax > ay) return x_ > 0 ? PadRight : PadLeft;
    return y_ > 0 ? PadDown : PadUp;
}

}  // namespace pellamo::toolkit
