#pragma once
#include <functional>

#include "engine/tween/Tween.h"

namespace eng {

// Counts from `from` to `to`, calling `onValue` with each new whole number (the nearest to the
// eased value, so the last call is always `to`). A value repeated from the previous call is not
// sent again.
class IntTween : public Tween {
public:
    IntTween(int from, int to, double duration, std::function<void(int)> onValue);
    void Release() override;

protected:
    void Apply(float t) override;

private:
    int from_, to_;
    std::function<void(int)> onValue_;
    bool sent_ = false;
    int last_ = 0;
};

}  // namespace eng
