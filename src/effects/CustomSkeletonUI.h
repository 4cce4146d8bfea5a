#pragma once
#include "engine/core/Component.h"

namespace eng {
class SkeletonGraphic;
}

// The UI twin of CustomSkeleton; the skeleton's own update stays on.
class CustomSkeletonUI : public eng::Component {
public:
    eng::SkeletonGraphic* skeletonAnimation = nullptr;
    float timeInterval = 1.0f / 24.0f;
    float deltaTime = 0;

    void Start() override;
    void Update() override;
    void ManualUpdate();
};
