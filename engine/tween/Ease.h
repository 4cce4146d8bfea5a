#pragma once

namespace eng {

// Easing curves: each maps t in [0, 1] to an eased fraction, 0 at 0 and 1 at 1. Back and
// elastic curves leave [0, 1] on the way.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
};

// The ease a new tween gets unless told otherwise.
constexpr Ease DEFAULT_EASE = Ease::OutQuad;
// Overshoot of the back curves.
constexpr float BACK_OVERSHOOT = 1.70158f;

float EaseValue(Ease ease, float t);

}  // namespace eng
