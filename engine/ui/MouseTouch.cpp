/*
 * Records mouse events as pending flags and hands them out as at most one touch per NextFrame
 * call, which therefore has to run once per frame. down_ follows the button while active_ follows
 * what has been reported, and the two may differ until the flags are drained.
 */
#include "engine/ui/MouseTouch.h"

namespace eng {

void MouseTouch::Press(Vector2 pos) {
    if (down_) return;
    down_ = true;
    beganPending_ = true;
    beganAt_ = pos_ = pos;
}

void MouseTouch::Move(Vector2 pos) {
    if (down_) pos_ = pos;
}

void MouseTouch::Release(Vector2 pos) {
    if (!down_) return;
    down_ = false;
    endPending_ = true;
    endAt_ = pos_ = pos;
}

void MouseTouch::Cancel() {
    if (!down_) return;
    down_ = false;
    cancelPending_ = true;
    endAt_ = pos_;
}

std::vector<Touch> MouseTouch::NextFrame() {
    // An earlier press's end goes out before a new press begins.
    if (active_ && (cancelPending_ || endPending_)) {
        TouchPhase phase = cancelPending_ ? TouchPhase::Canceled : TouchPhase::Ended;
        cancelPending_ = endPending_ = false;
        active_ = false;
        return {Touch{0, endAt_, phase}};
    }
    if (beganPending_) {
        beganPending_ = false;
        active_ = true;
        // Set to the press position and not pos_, so motion made before this call is reported as
        // Moved on the next one.
        lastReported_ = beganAt_;
        return {Touch{0, beganAt_, TouchPhase::Began}};
    }
    if (!active_) return {};
    TouchPhase phase = pos_ == lastReported_ ? TouchPhase::Stationary : TouchPhase::Moved;
    lastReported_ = pos_;
    return {Touch{0, pos_, phase}};
}

}  // namespace eng
