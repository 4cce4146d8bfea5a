#pragma once
#include "engine/tween/AnimHandle.h"

namespace eng {
class Transform;
}

// The tutorial's guiding hand: on each board it presses on the middle tray piece and carries it
// to where it should go, again and again, until it is hidden.
class GuideHand {
public:
    eng::Transform* hand = nullptr;

    // Shown on the tutorial board Data::countHelp (only while one is being played), or hidden.
    void Show(bool isActive);

private:
    // The hand's looping move while it is shown.
    eng::SequenceHandle sequence_;
};
