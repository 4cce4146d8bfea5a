/*
 * Turns linear progress t into eased progress along the chosen curve, without keeping state. The
 * curves go from 0 at t = 0 to 1 at t = 1, but Back and Elastic leave that range on the way, so
 * callers must accept values outside it. t is not clamped in general.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace eng {

namespace {

constexpr float PI = 3.14159265358979323846f;

// Four parabolas, each shifted to its own lowest point and raised so that neighbours meet at 1. At
// t = 1 / 2.75 the first gives 1, and the second gives 0.25 + 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
    // c3 is c1 + 1 so that InBack ends exactly at c3 - c1 = 1.
    constexpr float c1 = BACK_OVERSHOOT, c2 = c1 * 1.525f, c3 = c1 + 1;
    constexpr float c4 = 2 * PI / 3, c5 = 2 * PI / 4.5f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            // The second half mirrors the first: 0.25 gives 0.125, 0.75 gives 0.875, and both meet
            // at 0.5.
            return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) / 2;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            const float u = 2 - 2 * t;
            return t < 0.5f ? 4 * t * t * t : 1 - u * u * u / 2;
        }
        case Ease::InSine:
            return 1 - std::cos(t * PI / 2);
        case Ease::OutSine:
            return std::sin(t * PI / 2);
        case Ease::InOutSine:
            return (1 - std::cos(t * PI)) / 2;
        case Ease::InExpo:
            // The power alone would give 2^-10 at t = 0, a small jump at the start, so the end is
            // pinned.
            return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo:
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InOutBack: {
            const float u = 2 * t;
            if (t < 0.5f) return u * u * ((c2 + 1) * u - c2) / 2;
            const float v = u - 2;
            return (v * v * ((c2 + 1) * v + c2) + 2) / 2;
        }
        case Ease::InBounce:
            // OutBounce turned round in time and value, so the small bounces come first.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::InElastic:
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((10 * t - 10.75f) * c4);
        case Ease::OutElastic:
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            return std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * c4) + 1;
        case Ease::InOutElastic:
            if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5) / 2 + 1;
    }
    // Reached only by a value without a case, which then eases linearly.
    return t;
}

}  // namespace eng
