#pragma once
#include "engine/tween/PropertyTween.h"

namespace eng {

enum class RotateMode {
    Fast,           // each angle turns the shorter way, at most 180 degrees
    FastBeyond360,  // each angle turns by exactly end - start, so 0 to 360 is one full turn
};

// Euler angles in degrees. In Fast mode the end reached is start plus the shortest turn, which
// can differ from the requested end by whole turns.
class RotateTween : public PropertyTween<Vector3> {
public:
    RotateTween(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, double duration,
                RotateMode mode);

protected:
    void Capture() override;

private:
    RotateMode mode_;
};

}  // namespace eng
