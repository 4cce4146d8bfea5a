#pragma once
#include <functional>

#include "engine/tween/AnimHandle.h"

namespace eng {
class Transform;
}

// The pop every dialog opens and closes with: local scale to 1.1 in 0.2 s and back.
class DialogPop {
public:
    static constexpr float SCALE = 1.1f;
    static constexpr float HALF_SECONDS = 0.2f;
    static constexpr float SECONDS = 2 * HALF_SECONDS;

    // `done` runs when the pop has come back, unless the object has been freed first.
    static eng::AnimHandle Play(eng::Transform* t, std::function<void()> done = {});
};
