/*
 * Draws a zigzag of random offsets when the shake starts, then reads positions off it by linear
 * interpolation. Capture has to run before Apply, which gets its segment count from the offsets.
 */
#include "engine/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace eng {

ShakeTween::ShakeTween(std::function<Vector3()> get, std::function<void(Vector3)> set, double duration,
                       Vector3 strength, int vibrato, float randomness, bool fadeOut)
    : Tween(duration, Ease::Linear),
      get_(std::move(get)),
      set_(std::move(set)),
      strength_(strength),
      vibrato_(std::max(vibrato, 1)),
      randomness_(std::clamp(randomness, 0.0f, 180.0f)),
      fadeOut_(fadeOut) {}

void ShakeTween::Capture() {
    start_ = get_();
    // At least two segments, so one waypoint can move. Vibrato 10 over 0.5 s gives 5 segments and
    // 6 offsets.
    const int segments = std::max(2, static_cast<int>(std::lround(vibrato_ * duration_)));
    offsets_.assign(segments + 1, Vector3{});
    float angle = Random::Effects().Range(0.0f, 360.0f);
    for (int k = 1; k < segments; ++k) {
        if (k > 1) angle += 180 + Random::Effects().Range(-randomness_, randomness_);
        const float fade = fadeOut_ ? 1 - static_cast<float>(k) / segments : 1;
        const float c = std::cos(angle * DEG2RAD), s = std::sin(angle * DEG2RAD);
        offsets_[k] = Vector3{strength_.x * c, strength_.y * s, strength_.z * c} * fade;
    }
}

void ShakeTween::Apply(float t) {
    const int segments = static_cast<int>(offsets_.size()) - 1;
    const float at = std::clamp(t, 0.0f, 1.0f) * segments;
    // At t = 1 the cap keeps i + 1 in range and lands on the last, zero offset.
    const int i = std::min(static_cast<int>(at), segments - 1);
    set_(start_ + Lerp(offsets_[i], offsets_[i + 1], at - i));
}

}  // namespace eng
