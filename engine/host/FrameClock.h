#pragma once

namespace eng {

// The length a window host gives each frame: the time since the last frame, one period of the
// target frame rate for the first, and never more than `maxSeconds`, so that a stall (a
// breakpoint, a dragged window) does not jump the game ahead.
class FrameClock {
public:
    explicit FrameClock(float maxSeconds) : maxSeconds_(maxSeconds) {}
    // `now` in seconds on any steady clock.
    float Next(double now);

private:
    float maxSeconds_;
    bool first_ = true;
    double last_ = 0;
};

}  // namespace eng
