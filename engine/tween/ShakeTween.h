#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace eng {

// Shakes a Vector3 value around the value it had at the start and ends exactly there. The path
// runs through about vibrato x duration random waypoints drawn from eng::Random when the shake
// starts; each waypoint's offset lies within `strength` on every axis (scaled down towards the
// end with fadeOut), and its direction turns by 180 +- randomness degrees from the previous one.
// The default ease is Linear so the swings keep an even pace.
class ShakeTween : public Tween {
public:
    ShakeTween(std::function<Vector3()> get, std::function<void(Vector3)> set, double duration,
               Vector3 strength, int vibrato, float randomness, bool fadeOut);

    Vector3 startValue() const { return start_; }

protected:
    void Capture() override;
    void Apply(float t) override;

private:
    std::function<Vector3()> get_;
    std::function<void(Vector3)> set_;
    Vector3 strength_;
    int vibrato_;
    float randomness_;
    bool fadeOut_;
    Vector3 start_;
    std::vector<Vector3> offsets_;  // waypoints; the first and the last are zero
};

}  // namespace eng
