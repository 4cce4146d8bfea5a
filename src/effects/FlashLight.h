#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Transform;
}

// The light streak that crosses the board from the top left to the bottom right every 15 s,
// seen only through the masks of the filled cells. Runs on scaled time.
class FlashLight : public eng::Component {
public:
    static constexpr float FIRST_DELAY = 4;
    static constexpr float PERIOD = 15;
    static constexpr float SWEEP_SECONDS = 4;
    static constexpr eng::Vector3 START = {-4.72f, 5.48f, -1.1f};
    static constexpr eng::Vector3 END = {4.42f, -3.66f, -1.1f};

    eng::Transform* mTransform = nullptr;

    void Start() override;
    void LaunchProjectile();

    // Runs started so far (the headless dump).
    int launches = 0;
};
