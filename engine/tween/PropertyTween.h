#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace eng {

// Interpolation for tweened values; t = 1 gives b exactly, so a finished tween sits on its end.
inline float TweenLerp(float a, float b, float t) {
    return t == 1 ? b : Lerp(a, b, t);
}
inline Vector2 TweenLerp(Vector2 a, Vector2 b, float t) {
    return t == 1 ? b : Vector2{Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)};
}
inline Vector3 TweenLerp(Vector3 a, Vector3 b, float t) {
    return t == 1 ? b : Lerp(a, b, t);
}
inline Color TweenLerp(Color a, Color b, float t) {
    return t == 1 ? b : Lerp(a, b, t);
}

// A leaf that moves a value from what `get` reads when the tween starts to `end`, writing it
// through `set`. T needs a TweenLerp overload.
template <class T>
class PropertyTween : public Tween {
public:
    PropertyTween(std::function<T()> get, std::function<void(T)> set, T end, double duration)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_(end) {}

    T startValue() const { return start_; }
    T endValue() const { return end_; }

protected:
    void Capture() override { start_ = get_(); }
    void Apply(float t) override { set_(TweenLerp(start_, end_, t)); }

    std::function<T()> get_;
    std::function<void(T)> set_;
    T start_{};
    T end_;
};

}  // namespace eng
