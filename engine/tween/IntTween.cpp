/*
 * Rounds the eased value to a whole number and reports it only when it changes.
 */
#include "engine/tween/IntTween.h"

#include <cmath>

namespace eng {

IntTween::IntTween(int from, int to, double duration, std::function<void(int)> onValue)
    : Tween(duration), from_(from), to_(to), onValue_(std::move(onValue)) {}

void IntTween::Release() {
    Tween::Release();
    onValue_ = nullptr;
}

void IntTween::Apply(float t) {
    const double exact = from_ + (static_cast<double>(to_) - from_) * static_cast<double>(t);
    const int value = static_cast<int>(std::lround(exact));
    // sent_ lets a first value of 0 through, although last_ also starts at 0.
    if (sent_ && value == last_) return;
    sent_ = true;
    last_ = value;
    if (onValue_) onValue_(value);
}

}  // namespace eng
