/*
 * Fixes the end angles at capture, once the start is known, then leaves the interpolation to
 * PropertyTween.
 */
#include "engine/tween/RotateTween.h"

#include <cmath>

namespace eng {

namespace {
// The turn from a to b in (-180, 180].
float ShortestTurn(float a, float b) {
    // fmod keeps the sign of b - a, so 350 to 10 gives -340, which becomes 20; a half turn either
    // way ends as 180.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}
}  // namespace

RotateTween::RotateTween(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                         double duration, RotateMode mode)
    : PropertyTween<Vector3>(std::move(get), std::move(set), end, duration), mode_(mode) {}

void RotateTween::Capture() {
    PropertyTween<Vector3>::Capture();
    if (mode_ == RotateMode::Fast)
        end_ = {start_.x + ShortestTurn(start_.x, end_.x), start_.y + ShortestTurn(start_.y, end_.y),
                start_.z + ShortestTurn(start_.z, end_.z)};
}

}  // namespace eng
