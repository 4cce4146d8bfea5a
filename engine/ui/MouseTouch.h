#pragma once
#include <vector>

#include "engine/input/Input.h"

namespace eng {

// Turns mouse button and motion events into the phases of touch 0, one touch per frame:
// press = Began, motion while pressed = Moved, held still = Stationary, release = Ended,
// Cancel (focus lost while pressed) = Canceled. A press and release inside one frame give
// Began in that frame and Ended in the next, so no phase is lost.
class MouseTouch {
public:
    // Positions are screen pixels with the origin at the bottom-left.
    void Press(Vector2 pos);
    void Move(Vector2 pos);
    void Release(Vector2 pos);
    void Cancel();
    bool down() const { return down_; }

    // The touches of the next frame (none or one).
    std::vector<Touch> NextFrame();

private:
    bool down_ = false;
    bool active_ = false;  // a Began has been reported and no end yet
    bool beganPending_ = false, endPending_ = false, cancelPending_ = false;
    Vector2 pos_, beganAt_, endAt_, lastReported_;
};

}  // namespace eng
