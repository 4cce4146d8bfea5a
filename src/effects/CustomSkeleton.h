#pragma once
#include "engine/core/Component.h"

namespace eng {
class SkeletonAnimation;
}

// Draws a world skeleton at a limited rate: a pose every `timeInterval` seconds of collected
// frame time, each pose advancing the animation by everything collected.
class CustomSkeleton : public eng::Component {
public:
    eng::SkeletonAnimation* skeletonAnimation = nullptr;
    float timeInterval = 1.0f / 24.0f;
    float deltaTime = 0;

    void Start() override;
    void Update() override;
    void ManualUpdate();
};
