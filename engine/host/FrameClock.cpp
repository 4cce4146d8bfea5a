/*
 * Measures the gap between successive clock readings; one that goes backwards gives 0, yet still
 * becomes the next frame's baseline.
 */
#include "engine/host/FrameClock.h"

#include <algorithm>

#include "engine/input/Screen.h"

namespace eng {

float FrameClock::Next(double now) {
    const double period = 1.0 / std::max(1, Screen::targetFrameRate);
    const double dt = first_ ? period : now - last_;
    first_ = false;
    last_ = now;
    return static_cast<float>(std::clamp(dt, 0.0, static_cast<double>(maxSeconds_)));
}

}  // namespace eng
